// The level world's content as the game builds it from the content directory: a level of every theme
// loads without a fault on a road that carries the cars from behind the start to past the finish, and
// the real prop prefabs behave once woken (loose pieces settle instead of bursting apart, a parked
// van rests on the road, a walker strolls without jumping and falls as a rag doll, the ramp is a
// boost surface, the finish line's effects wake, the camera rig has its animations); a car steered
// only around deadly props drives a whole generated level to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/battle/FollowCamera.h"
#include "game/data/GameDataManager.h"
#include "game/data/VehicleTables.h"
#include "game/level/GameWorldUtils.h"
#include "game/level/LevelRuntime.h"
#include "game/level/walkers/MapPropsWalker.h"
#include "game/vehicles/CarHost.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/res/Resources.h"
#include "support/CarTestAccess.h"
#include "support/TestContent.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

using testscene::kStep;

class LevelContentTest : public testcontent::ContentTest {
 protected:
  // A copy of the prefab at `path`, placed at `pos`; fails the test on any prefab fault.
  static GameObject* Spawn(const std::string& path, Vector3 pos, Transform* parent = nullptr, float yaw = 0) {
    engine::LogCapture cap;
    GameObject* go = engine::Resources::Instantiate(path, parent);
    EXPECT_TRUE(go) << path;
    EXPECT_TRUE(cap.Errors().empty()) << path << ": " << (cap.Errors().empty() ? "" : cap.Errors().front());
    if (go) {
      go->transform()->SetPosition(pos);
      go->transform()->SetEulerAngles({0, yaw, 0});
    }
    return go;
  }

  // Straight road from z = 0 to 120 (city blocks of 40).
  static void Road() {
    for (int i = 0; i < 3; ++i) Spawn("Map/city/Block_1", {0, 0, 40.0f * i});
  }

  static int Mask(const char* layer) { return 1 << engine::PhysicsLayers::Instance().NameToLayer(layer); }
};

TEST_F(LevelContentTest, ALevelOfEveryThemeLoadsOnARoadFromStartToFinish) {
  const auto& data = game::GameDataManager::Instance();
  ASSERT_GE(data.ThemeContainer.getList().size(), 6u);
  for (const game::ThemeBean& theme : data.ThemeContainer.getList()) {
    // A level of the theme that bends, preferably one whose layout is stored Base64-wrapped, so blocks,
    // props, the curve map, the camera and the wrapped text form all take part.
    const game::LevelBean* level = nullptr;
    bool wrapped = false;
    for (int id : theme.levels()) {
      const game::LevelBean* l = data.LevelContainer.GetBean(id);
      if (!l || l->curveMapPath().empty()) continue;
      const bool isWrapped =
          std::ifstream(std::string(ROADBRAWL_CONTENT_DIR) + "/res/" + l->configPath() + ".txt").good();
      if (!level || (isWrapped && !wrapped)) level = l, wrapped = isWrapped;
    }
    ASSERT_TRUE(level) << "theme " << theme.id();
    SCOPED_TRACE("level " + std::to_string(level->id()));

    engine::LogCapture cap;
    GameObject* root = engine::Resources::Instantiate("LevelRoot");
    ASSERT_TRUE(root);
    auto* runtime = root->GetComponent<game::LevelRuntime>();
    ASSERT_TRUE(runtime);
    runtime->Load(*level, theme, false);
    engine::Engine::RunFrame(kStep);
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();

    // The theme's sky.
    ASSERT_TRUE(engine::RenderSettings::skybox());
    EXPECT_EQ(engine::RenderSettings::skybox(), engine::Resources::LoadMaterial(theme.skybox()));
    EXPECT_FALSE(runtime->mapBlocks.empty());
    for (const auto& prop : runtime->mapPropss) EXPECT_TRUE(prop);
    EXPECT_EQ(runtime->aiInitPos.size(), level->aiCars().size());
    ASSERT_LT(runtime->totalLength, 1e6f) << "no finish line";
    EXPECT_GT(runtime->mapLength, runtime->totalLength + 40);
    ASSERT_TRUE(runtime->curvedTex);
    for (float v : {0.0f, 0.3f, 0.6f, 1.0f}) {
      engine::Color c = runtime->curvedTex->GetPixelBilinear(0.5f, v);
      EXPECT_NEAR(c.r, 0.5f, 0.1f);
      EXPECT_NEAR(c.g, 0.5f, 0.1f);
    }

    // Road under every lane from behind the start to past the finish, at road height.
    for (float z = -35; z < runtime->totalLength + 40; z += 5) {
      for (float x : {-5.0f, 0.0f, 5.0f}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast({x, 5, z}, {0, -1, 0}, hit, 10, Mask("Road")))
            << "no road at x " << x << " z " << z;
        EXPECT_NEAR(hit.point.y, 0, 0.01f);
      }
    }
    // Walls keep the cars on the road.
    EXPECT_TRUE(engine::Physics::Raycast({0, 0.5f, 20}, {1, 0, 0}, 8, Mask("Boundary")));
    EXPECT_TRUE(engine::Physics::Raycast({0, 0.5f, 20}, {-1, 0, 0}, 8, Mask("Boundary")));

    // The camera rig: the main camera sits at the bottom of BreathCamera/ShakeCamera.
    ASSERT_TRUE(runtime->cameraRoot);
    EXPECT_TRUE(runtime->cameraRoot->gameObject()->GetComponent<game::FollowCamera>());
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->transform()->parent(), runtime->cameraRoot->Find("BreathCamera/ShakeCamera"));
    engine::DestroyImmediate(root);
  }
}

// Holds a car body at race speed and steers round deadly props as a careful player would: it keeps its
// lane while the lane is clear for a while ahead, and otherwise moves to the nearest lane it can reach
// without crossing one; everything else in its way it simply rams.
struct Autopilot : engine::Component {
  static constexpr float kLanes[] = {-3.5f, 0.0f, 3.5f};
  game::LevelRuntime* runtime = nullptr;
  float speed = 15;
  int lane = 1;

  // No deadly prop overlaps the lane (car half width + prop half width) from just behind to `ahead`.
  bool Clear(int l, float z, float ahead) const {
    for (const auto& prop : runtime->mapPropss) {
      game::MapProps* m = prop.Get();
      if (!m || m->type() != game::MapPropsType::Dead) continue;
      const Vector3 q = m->transform()->position();
      if (q.z > z - 3 && q.z < z + ahead && std::abs(q.x - kLanes[l]) < 2.6f) return false;
    }
    return true;
  }
  void FixedUpdate() override {
    auto* rb = GetComponent<engine::Rigidbody>();
    if (!rb || !runtime) return;
    const Vector3 p = transform()->position();
    if (!Clear(lane, p.z, 20)) {
      for (int step : {-1, 1, -2, 2}) {
        const int to = lane + step;
        if (to < 0 || to > 2) continue;
        bool ok = true;
        for (int l = std::min(lane, to); l <= std::max(lane, to); ++l)
          if (l != lane) ok = ok && Clear(l, p.z, 14);
        if (ok) {
          lane = to;
          break;
        }
      }
    }
    const float vx = std::clamp((kLanes[lane] - p.x) * 3.0f, -8.0f, 8.0f);
    rb->SetVelocity({vx, rb->velocity().y, speed});
  }
};

// Drives a host car with the autopilot through `level`; fails on death, on getting stuck, or when the
// race does not complete exactly once.
void DriveToTheFinish(const game::LevelBean& level, const game::ThemeBean& theme) {
  GameObject* root = engine::Resources::Instantiate("LevelRoot");
  ASSERT_TRUE(root);
  auto* runtime = root->GetComponent<game::LevelRuntime>();
  runtime->Load(level, theme, false);
  int completed = 0;
  runtime->onLevelCompleted.Add([&] { ++completed; });

  game::CarAttributeBean attribute;
  attribute.m_transformEnergy = 1000;  // stays a car
  GameObject* body = GameObject::Create("host");
  body->transform()->SetPosition({0, 0.6f, 0});
  body->SetLayer(10);
  body->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 4});
  auto* rb = body->AddComponent<engine::Rigidbody>();
  rb->SetMass(1000);
  rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  auto* host = body->AddComponent<game::CarHost>();
  game::CarTestAccess::attribute(*host) = &attribute;
  game::CarTestAccess::rigbody(*host) = rb;
  auto* pilot = body->AddComponent<Autopilot>();
  pilot->runtime = runtime;
  engine::Handle<game::CarHost> hostHandle = host;
  runtime->AddCar(host);
  runtime->Play();

  const int frames = static_cast<int>((runtime->totalLength + 20) / pilot->speed / kStep * 1.5f);
  float lastZ = 0;
  int stuckFrames = 0;
  for (int frame = 0; frame < frames && hostHandle && completed == 0; ++frame) {
    engine::Engine::RunFrame(kStep);
    if (!hostHandle) break;
    const float z = host->transform()->position().z;
    printf("z %.2f x %.2f y %.2f lane %d\n", z, host->transform()->position().x,
           host->transform()->position().y, pilot->lane);
    stuckFrames = z - lastZ < 0.05f ? stuckFrames + 1 : 0;
    ASSERT_LT(stuckFrames, 100) << "stuck at z " << z;
    lastZ = z;
  }
  ASSERT_TRUE(hostHandle) << "the car died at z " << lastZ << ", reason "
                          << runtime->statistics.hostDeadReason;
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(runtime->gameProgress, 1);
  EXPECT_GT(host->energy(), 3);  // energy pickups along the way
  EXPECT_GT(host->transform()->position().y, 0);
  EXPECT_LT(std::abs(host->transform()->position().x), 5.3f);
  engine::DestroyImmediate(body);
  engine::DestroyImmediate(root);
}

TEST_F(LevelContentTest, AHostCarDrivesTheHardestLevelOfEveryThemeToTheFinish) {
  // The last normal level of a theme has the most and the hardest props of it.
  const auto& data = game::GameDataManager::Instance();
  for (const game::ThemeBean& theme : data.ThemeContainer.getList()) {
    const game::LevelBean* level = nullptr;
    for (int id : theme.levels())
      if (const game::LevelBean* l = data.LevelContainer.GetBean(id);
          l && l->type() == game::LevelType::Normal)
        level = l;
    ASSERT_TRUE(level) << "theme " << theme.id();
    SCOPED_TRACE("level " + std::to_string(level->id()));
    DriveToTheFinish(*level, theme);
  }
}

TEST_F(LevelContentTest, BlockLengthsMeasureAsTheLayoutsPlaceThem) {
  // The layouts chain blocks by these lengths; the authoring measure is the ground meshes' extent.
  const auto& themes = game::GameDataManager::Instance().ThemeContainer.getList();
  for (const game::ThemeBean& theme : themes) {
    const std::string slug = theme.skybox().substr(theme.skybox().rfind("sky_") + 4);
    for (int n = 1; n <= 3; ++n) {
      GameObject* block = Spawn("Map/" + slug + "/Block_" + std::to_string(n), {0, 0, 500});
      ASSERT_TRUE(block) << slug << " " << n;
      EXPECT_NEAR(game::GameWorldUtils::CalcMapBlockLength(block), 30.0f + 10 * n, 1e-3f) << slug << " " << n;
      engine::DestroyImmediate(block);
    }
  }
}

TEST_F(LevelContentTest, CameraRigBreathesAndShakesBackToRest) {
  GameObject* root = Spawn("LevelRoot", {0, 0, 0});
  ASSERT_TRUE(root);
  Transform* breath = root->transform()->Find("CameraRig/BreathCamera");
  Transform* shake = root->transform()->Find("CameraRig/BreathCamera/ShakeCamera");
  ASSERT_TRUE(breath && shake);
  auto* breathAnim = breath->gameObject()->GetComponent<engine::Animation>();
  auto* shakeAnim = shake->gameObject()->GetComponent<engine::Animation>();
  ASSERT_TRUE(breathAnim && shakeAnim);
  Seconds(1);
  EXPECT_TRUE(breathAnim->isPlaying());
  EXPECT_GT(breath->localPosition().y, 0.01f);
  EXPECT_FALSE(shakeAnim->isPlaying());
  ASSERT_TRUE(shakeAnim->Play("Shake"));
  Seconds(0.05f);
  EXPECT_GT(shake->localPosition().magnitude(), 0.05f);
  Seconds(1);
  EXPECT_LT(shake->localPosition().magnitude(), 0.001f);
}

TEST_F(LevelContentTest, ObstaclePiecesSettleWhenWoken) {
  Road();
  struct Piece {
    engine::Rigidbody* body;
    Vector3 start;
  };
  std::vector<Piece> pieces;
  const std::vector<std::pair<const char*, Vector3>> obstacles = {
      {"Entities/MapProps/Obstacle/Crates", {-3.5f, 0, 20}},
      {"Entities/MapProps/Obstacle/Barrels", {3.5f, 0, 30}},
      {"Entities/MapProps/Obstacle/Roadblock", {2.8f, 0, 40}}};
  for (const auto& [path, pos] : obstacles) {
    GameObject* go = Spawn(path, pos);
    ASSERT_TRUE(go);
    std::vector<engine::Rigidbody*> bodies;
    go->GetComponentsInChildren(bodies);
    ASSERT_GE(bodies.size(), 3u) << path;
    for (auto* b : bodies) {
      EXPECT_TRUE(b->isKinematic()) << path;
      pieces.push_back({b, b->transform()->position()});
    }
    go->GetComponent<game::MapProps>()->Enter();
  }
  Seconds(2);
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.body->gameObject()->name());
    EXPECT_FALSE(p.body->isKinematic());
    for (auto* c : std::vector<engine::Collider*>{p.body->gameObject()->GetComponent<engine::Collider>()})
      EXPECT_FALSE(c->isTrigger());
    EXPECT_LT((p.body->transform()->position() - p.start).magnitude(), 0.3f);
  }
}

TEST_F(LevelContentTest, TrafficVehiclesRestOnTheRoad) {
  GameObject* root = Spawn("LevelRoot", {0, 0, 0});
  ASSERT_TRUE(root);
  Road();
  auto* runtime = root->GetComponent<game::LevelRuntime>();
  for (const char* path : {"Entities/MapProps/Vehicle/Van", "Entities/MapProps/Vehicle/Sedan"}) {
    SCOPED_TRACE(path);
    GameObject* go = Spawn(path, {0, 0, 30}, runtime->mapPropsRoot(), 180);
    ASSERT_TRUE(go);
    auto* body = go->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isKinematic());  // made a real body by the level it stands in
    EXPECT_GE(go->transform()->childCount(), 5);
    go->GetComponent<game::MapProps>()->Enter();
    Seconds(2);
    EXPECT_LT((go->transform()->position() - Vector3(0, 0, 30)).magnitude(), 0.1f);
    EXPECT_GT((go->transform()->rotation() * Vector3(0, 1, 0)).y, 0.99f);
    engine::DestroyImmediate(go);
  }
}

// Steps `frames` frames and fails at the first frame the walker moves more than a stride's share.
void StrollWithoutJumping(GameObject* walker, int frames, float* farthest) {
  const Vector3 start = walker->transform()->position();
  Vector3 last = start;
  for (int frame = 0; frame < frames; ++frame) {
    engine::Engine::RunFrame(kStep);
    const Vector3 now = walker->transform()->position();
    ASSERT_LT((now - last).magnitude(), 0.2f)
        << "jumped from z " << last.z << " to " << now.z << " at frame " << frame;
    *farthest = std::max(*farthest, (now - start).magnitude());
    last = now;
  }
}

TEST_F(LevelContentTest, WalkerStrollsAndFallsAsARagDoll) {
  Road();
  GameObject* go = Spawn("Entities/MapProps/Walker/Pedestrian", {0, 0, 12});
  ASSERT_TRUE(go);
  auto* walker = go->GetComponent<game::MapPropsWalker>();
  ASSERT_TRUE(walker);
  walker->Enter();
  float farthest = 0;
  StrollWithoutJumping(go, 400, &farthest);
  EXPECT_GT(farthest, 2.0f);  // the walk clip's root motion carries it along

  Transform* skeleton = go->transform()->Find("Bip001");
  Transform* pelvis = go->transform()->Find("Bip001/Bip001 Pelvis");
  ASSERT_TRUE(skeleton && pelvis);
  EXPECT_FALSE(skeleton->gameObject()->activeSelf());
  const float startZ = pelvis->position().z;
  walker->Death({0, 0, 12});
  EXPECT_TRUE(skeleton->gameObject()->activeSelf());
  EXPECT_FALSE(go->transform()->Find("Body")->gameObject()->activeSelf());  // the rag doll replaces it
  Seconds(3);
  EXPECT_GT(pelvis->position().z, startZ + 1);
  EXPECT_GT(pelvis->position().y, 0);  // lies on the road, not below it
}

TEST_F(LevelContentTest, WalkerTurnsAwayFromAWallWithoutJumping) {
  Road();
  GameObject* go = Spawn("Entities/MapProps/Walker/Pedestrian", {4.8f, 0, 20}, nullptr, 90);
  ASSERT_TRUE(go);
  go->GetComponent<game::MapPropsWalker>()->Enter();
  float farthest = 0;
  StrollWithoutJumping(go, 400, &farthest);
  EXPECT_LT(go->transform()->position().x, 5.5f);  // never through the wall
  EXPECT_LT(go->transform()->forward().x, 0.5f);   // it turned at least once
}

TEST_F(LevelContentTest, RampIsABoostSurfaceBetweenBoostWalls) {
  Road();
  ASSERT_TRUE(Spawn("Entities/MapProps/Accelerator/Ramp", {0, 0, 20}));
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 5, 20}, {0, -1, 0}, hit, 10, engine::Physics::AllLayers));
  EXPECT_EQ(hit.transform->gameObject()->layer(), 18);
  EXPECT_NEAR(hit.point.y, 0.45f, 0.05f);  // half way up the slope
  ASSERT_TRUE(engine::Physics::Raycast({0, 5, 22.9f}, {0, -1, 0}, hit, 10, engine::Physics::AllLayers));
  EXPECT_GT(hit.point.y, 0.8f);  // the lip
  ASSERT_TRUE(engine::Physics::Raycast({0, 0.5f, 20}, {1, 0, 0}, hit, 3, engine::Physics::AllLayers));
  EXPECT_EQ(hit.transform->gameObject()->layer(), 18);
}

TEST_F(LevelContentTest, FinishLineWakesItsEffectsWhenTheRaceEnds) {
  GameObject* root = Spawn("LevelRoot", {0, 0, 0});
  ASSERT_TRUE(root);
  auto* runtime = root->GetComponent<game::LevelRuntime>();
  GameObject* finish = Spawn("Entities/MapProps/End/FinishLine", {0, 0, 50}, runtime->mapPropsRoot());
  ASSERT_TRUE(finish);
  std::vector<Transform*> effects;
  for (const char* name : {"Confetti_L", "Confetti_R", "Fireworks"}) {
    Transform* t = finish->transform()->Find(name);
    ASSERT_TRUE(t) << name;
    EXPECT_FALSE(t->gameObject()->activeSelf()) << name;
    effects.push_back(t);
  }
  runtime->onLevelCompleted.Invoke();
  Seconds(1);
  for (Transform* t : effects) {
    EXPECT_TRUE(t->gameObject()->activeSelf()) << t->gameObject()->name();
    EXPECT_TRUE(t->gameObject()->GetComponent<engine::ParticleSystem>()->isPlaying());
  }
}

TEST_F(LevelContentTest, AnimatedSceneryLaunchesInItsMode) {
  GameObject* root = Spawn("LevelRoot", {0, 0, 0});
  ASSERT_TRUE(root);
  Transform* rig = root->transform()->Find("CameraRig");
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(rig && cam);
  auto moveCameraTo = [&](float z) {
    rig->SetPosition(rig->position() + Vector3(0, 0, z - cam->transform()->position().z));
  };
  GameObject* mill = Spawn("Entities/MapProps/Animated/Windmill", {5.3f, 0, 200});
  GameObject* gate = Spawn("Entities/MapProps/Animated/Gate", {5.3f, 0, 200});
  GameObject* board = Spawn("Entities/MapProps/Animated/Billboard", {-5.3f, 0, 200}, nullptr, 180);
  ASSERT_TRUE(mill && gate && board);
  auto angle = [](GameObject* g, const char* node) {
    return std::abs(g->transform()->Find(node)->localEulerAngles().z);
  };
  auto turned = [&](GameObject* g, const char* node) {
    const float a = angle(g, node);
    return a > 5 && a < 355;
  };
  for (GameObject* g : {mill, gate, board}) g->GetComponent<game::MapProps>()->Enter();
  Seconds(1);
  EXPECT_TRUE(turned(mill, "Rotor"));  // immediate
  EXPECT_FALSE(turned(gate, "Pivot"));
  EXPECT_FALSE(turned(board, "Pivot"));
  moveCameraTo(150);  // within 80 of the gate
  Seconds(2);
  EXPECT_TRUE(turned(gate, "Pivot"));
  EXPECT_FALSE(turned(board, "Pivot"));
  moveCameraTo(210);  // past the billboard
  Seconds(2);
  EXPECT_TRUE(turned(board, "Pivot"));
}

TEST_F(LevelContentTest, EffectsPlayWhenSpawned) {
  for (const char* path :
       {"Effect/Explode/Explode", "Effect/ITO/baozha", "Effect/ITO/pengzhuang", "Effect/ITO/hurtsmoke"}) {
    GameObject* fx = Spawn(path, {0, 1, 0});
    ASSERT_TRUE(fx) << path;
    engine::Engine::RunFrame(kStep);
    auto* ps = fx->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(ps) << path;
    EXPECT_TRUE(ps->isPlaying()) << path;
  }
}

}  // namespace
