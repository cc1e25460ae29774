/*
 * Checks which camera counts as the main one, when and in what order cameras render within a
 * frame, how points map between world, viewport and screen, and how a camera is filled from prefab
 * data. Probes beside the cameras write their hook calls to one shared journal, and the order
 * tests compare it with an exact list. The projection tests work in pixels, so the fixture sets
 * the stage size first; it also resets engine, stage and journal because these outlive a single
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/res/ComponentFields.h"
#include "platform/res/Prefab.h"
#include "platform/ui/UIStage.h"

using namespace engine;

namespace {

std::vector<std::string> g_journal;

// Appends "<tag>.<hook>" to the journal for each call, so one list shows both which hooks ran and
// their order across objects.
class RenderProbe : public Component {
 public:
  std::string tag;
  void OnPreRender() override { g_journal.push_back(tag + ".pre"); }
  void OnPostRender() override { g_journal.push_back(tag + ".post"); }
  void LateUpdate() override { g_journal.push_back(tag + ".late"); }
};

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ui::UIStage::ResetForTests();
    // The pixel values expected below follow from this size, for example (400, 300) as the screen
    // centre.
    ui::UIStage::Instance().SetScreenSize(800, 600);
    g_journal.clear();
  }
  void TearDown() override {
    Engine::Reset();
    ui::UIStage::ResetForTests();
  }

  // The probe takes the object's name as its tag, so journal entries read "A.pre". With the
  // default tag the camera is no candidate for Camera::main().
  static Camera* MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
    auto* go = GameObject::Create(name);
    go->SetTag(tag);
    auto* cam = go->AddComponent<Camera>();
    auto* probe = go->AddComponent<RenderProbe>();
    probe->tag = name;
    return cam;
  }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  // Each of the first three cameras misses one condition: the tag, the enabled flag, or an active
  // object. Main alone meets them all.
  MakeCamera("Side");
  Camera* off = MakeCamera("Off", "MainCamera");
  off->SetEnabled(false);
  Camera* hidden = MakeCamera("Hidden", "MainCamera");
  hidden->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* main = MakeCamera("Main", "MainCamera");
  EXPECT_EQ(Camera::main(), main);
}

TEST_F(CameraTest, FrameRendersEveryLiveCameraOnceAfterLateUpdateInDepthOrder) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  Camera* off = MakeCamera("Off");
  Camera* inactive = MakeCamera("Inactive");
  a->depth = 1;
  b->depth = -1;
  off->SetEnabled(false);
  inactive->gameObject()->SetActive(false);
  // A disabled hook component is skipped, its enabled sibling camera still renders.
  auto* mutedProbe = b->gameObject()->AddComponent<RenderProbe>();
  mutedProbe->tag = "muted";
  mutedProbe->SetEnabled(false);

  // Updates run in creation order, rendering by rising depth, so B at -1 comes before A at 1.
  // "Off" still gets its LateUpdate because only its camera is disabled, while the inactive object
  // gets no call at all.
  Engine::RunFrame(1.0f / 60);
  EXPECT_EQ(g_journal,
            (std::vector<std::string>{"A.late", "B.late", "Off.late", "B.pre", "B.post", "A.pre", "A.post"}));
}

TEST_F(CameraTest, ObjectDestroyedThisFrameIsNotRendered) {
  Camera* a = MakeCamera("A");
  Destroy(a->gameObject());
  MakeCamera("B");
  Engine::RunFrame(1.0f / 60);
  // Still updated this frame, gone by the time the cameras render.
  EXPECT_EQ(g_journal, (std::vector<std::string>{"A.late", "B.late", "B.pre", "B.post"}));
  g_journal.clear();
  Engine::RunFrame(1.0f / 60);
  EXPECT_EQ(g_journal, (std::vector<std::string>{"B.late", "B.pre", "B.post"}));
}

TEST_F(CameraTest, PreRenderHookMayDestroyASiblingAtOnce) {
  Camera* a = MakeCamera("A");
  struct Killer : Component {
    void OnPreRender() override {
      if (auto* p = GetComponent<RenderProbe>()) DestroyImmediate(p);
    }
  };
  // The killer runs before the probe: the probe must not be called after its death.
  auto* go = a->gameObject();
  // Hooks run in the order the components were added, so the probe from MakeCamera is removed and
  // a new one added behind the killer.
  DestroyImmediate(go->GetComponent<RenderProbe>());
  go->AddComponent<Killer>();
  go->AddComponent<RenderProbe>()->tag = "victim";
  // Rendering directly skips LateUpdate, so the journal stays empty unless one of the victim's
  // render hooks runs.
  a->Render();
  EXPECT_TRUE(g_journal.empty());
}

// Perspective camera at (0, 2, -10) looking along +z, 60 degree vertical field, 800 x 600 pixels.
TEST_F(CameraTest, WorldToScreenFollowsPixelConventions) {
  Camera* cam = MakeCamera("Cam");
  cam->transform()->SetPosition({0, 2, -10});
  // Half of the 60 degree field. At distance 10 the view reaches 10 * 0.577 = 5.77 up and, times
  // the aspect of 4/3, 7.70 to the side; the edge cases below are built from these.
  const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f);
  const float aspect = 800.0f / 600.0f;
  struct Case {
    Vector3 world;
    Vector3 screen;
  };
  // Screen y grows upwards from the bottom left, and z is the distance along the view direction:
  // from z = -10, a point at z = 0 gives 10 and one at z = -20 gives -10.
  for (const Case& c : {
           Case{{0, 2, 0}, {400, 300, 10}},                                  // centre
           Case{{10 * tanHalf * aspect, 2, 0}, {800, 300, 10}},              // right edge
           Case{{0, 2 + 10 * tanHalf, 0}, {400, 600, 10}},                   // top edge
           Case{{-10 * tanHalf * aspect, 2 - 10 * tanHalf, 0}, {0, 0, 10}},  // bottom left = origin
           Case{{0, 2, -20}, {400, 300, -10}},                               // behind: negative z
       }) {
    Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, 1e-2f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
  }
  // The right edge point again, now as fractions of the screen: x = 1 at the edge, y = 0.5 at half
  // height.
  Vector3 v = cam->WorldToViewportPoint({10 * tanHalf * aspect, 2, 0});
  EXPECT_NEAR(v.x, 1.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreenForARotatedCamera) {
  Camera* cam = MakeCamera("Cam");
  cam->transform()->SetPosition({3, 8, -4});
  // Turning about all three axes at once makes a wrong rotation order or a missing inverse show
  // up.
  cam->transform()->SetEulerAngles({25, -40, 5});
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 1, 7}, Vector3{-5, 3, 12}}) {
    Vector3 s = cam->WorldToScreenPoint(p);
    // The z from the first call is needed here as the depth, since a pixel alone only fixes a ray.
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-3f);
  }
  // Rotation 90 about y: the camera looks along +x, so a point on +x is dead centre.
  cam->transform()->SetEulerAngles({0, 90, 0});
  Vector3 s = cam->WorldToScreenPoint(cam->transform()->position() + Vector3{6, 0, 0});
  EXPECT_NEAR(s.x, 400, 1e-2f);
  EXPECT_NEAR(s.y, 300, 1e-2f);
  EXPECT_NEAR(s.z, 6, 1e-4f);
}

TEST_F(CameraTest, ScreenSizeComesFromTheStageAndOrthographicIgnoresDepth) {
  Camera* cam = MakeCamera("Cam");
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // Resized after the camera was made, so the camera has to ask the stage for its size on each
  // use. Half the height is 5 units and the aspect is 2, so half the width is 10 and the point
  // (10, 5) lands on the top right corner, pixel (1000, 500).
  ui::UIStage::Instance().SetScreenSize(1000, 500);
  EXPECT_EQ(cam->pixelWidth(), 1000);
  EXPECT_EQ(cam->pixelHeight(), 500);
  Vector3 near = cam->WorldToScreenPoint({10, 5, 1});
  Vector3 far = cam->WorldToScreenPoint({10, 5, 50});
  EXPECT_NEAR(near.x, 1000, 1e-2f);
  EXPECT_NEAR(near.y, 500, 1e-2f);
  EXPECT_NEAR(far.x, near.x, 1e-3f);
  EXPECT_NEAR(cam->ScreenToWorldPoint({0, 0, 3}).x, -10, 1e-3f);
}

TEST_F(CameraTest, PointInTheCameraPlaneStaysFinite) {
  Camera* cam = MakeCamera("Cam");
  // The camera has not been moved from the origin, so this point has depth 0 and a plain
  // perspective divide would give infinity.
  Vector3 s = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(CameraTest, RegisteredForContentWithItsFields) {
  // Called twice because registering again must do no harm.
  RegisterRenderComponents();
  RegisterRenderComponents();
  ASSERT_TRUE(ComponentRegistry::IsRegistered("Camera"));
  auto tpl = PrefabTemplate::Parse(R"({"name": "Cam", "components": [{"type": "Camera",
      "fields": {"fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 300}}]})",
                                   "cam.prefab.json");
  ASSERT_TRUE(tpl);
  GameObject* go = tpl->Instantiate(nullptr, [](std::string_view) { return nullptr; });
  ASSERT_TRUE(go);
  auto* cam = go->GetComponent<Camera>();
  ASSERT_TRUE(cam);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
  EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
  EXPECT_FLOAT_EQ(cam->farClipPlane, 300);

  LogCapture cap;
  // Neither value can be used for a camera, yet parsing and instantiating still succeed: each bad
  // field is refused by itself and keeps its default of 60 or 0.3.
  auto bad = PrefabTemplate::Parse(
      R"({"components": [{"type": "Camera", "fields": {"fieldOfView": 0, "nearClipPlane": -1}}]})",
      "bad.prefab.json");
  ASSERT_TRUE(bad);
  GameObject* badGo = bad->Instantiate(nullptr, [](std::string_view) { return nullptr; });
  ASSERT_TRUE(badGo);
  EXPECT_FLOAT_EQ(badGo->GetComponent<Camera>()->fieldOfView, 60) << "refused, default kept";
  EXPECT_FLOAT_EQ(badGo->GetComponent<Camera>()->nearClipPlane, 0.3f);
  EXPECT_TRUE(cap.Contains("fieldOfView"));
}

}  // namespace
