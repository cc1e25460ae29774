// Level load (ms per level) and one race frame with every prop awake (µs per frame), on a generated
// layout of race size: 40 blocks of 50 units with a few ground pieces each, 400 props, 8 cars.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/battle/BattleComponents.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelComponents.h"
#include "game/level/LevelRuntime.h"
#include "game/level/MapProps.h"
#include "game/level/props/PropComponents.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "platform/anim/AnimComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/RenderComponents.h"
#include "platform/res/MeshRenderer.h"
#include "platform/res/Prefab.h"
#include "platform/res/PrimitiveMesh.h"
#include "platform/res/Resources.h"

namespace {

constexpr int kBlocks = 40;
constexpr float kBlockLength = 50;
constexpr int kProps = 400;
constexpr int kCars = 8;
constexpr float kFrame = 1.0f / 60.0f;

// Supplies only the type, so what a prop costs in these measurements comes from the MapProps base
// and not from one prop kind's own behaviour.
class BenchProp : public game::MapProps {
 public:
  game::MapPropsType type() const override { return game::MapPropsType::Obstacle; }
};

// Builds one box object under the parent, offset along z in the parent's space. The block template
// passes half its length, z = 25 for a block of 50, while the prop template passes 0.
engine::GameObject* Piece(const char* name, engine::Transform* parent, engine::Vector3 size, float z) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition({0, 0, z});
  engine::PrimitiveParams params;
  params.size = size;
  go->AddComponent<engine::PrimitiveMesh>()->Build(engine::PrimitiveShape::Box, params);
  go->AddComponent<engine::MeshRenderer>();
  return go;
}

// Templates and the layout file live for the whole run; the scene is rebuilt per level.
std::string Setup() {
  // The initialiser runs on the first call only. Later calls just return the finished path, so the
  // benchmarks can call Setup freely without registering the templates or writing the file again.
  static const std::string path = [] {
    engine::Log::SetConsole(false);
    // The process id in the folder name keeps two runs at the same time from sharing or deleting
    // each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("bench-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "res" / "Levels");
    engine::Resources::SetContentRoot(dir);
    engine::Resources::RegisterTemplate("B/Block", [](engine::Transform* parent) {
      engine::GameObject* go = engine::GameObject::Create("block", parent);
      Piece("dixing_road", go->transform(), {12, 0.5f, kBlockLength}, kBlockLength / 2);
      Piece("dixing_side_l", go->transform(), {2, 1, kBlockLength}, kBlockLength / 2);
      Piece("dixing_side_r", go->transform(), {2, 1, kBlockLength}, kBlockLength / 2);
      return go;
    });
    engine::Resources::RegisterTemplate("B/Prop", [](engine::Transform* parent) {
      engine::GameObject* go = engine::GameObject::Create("prop", parent);
      go->AddComponent<BenchProp>();
      Piece("body", go->transform(), {1, 1, 1}, 0);
      return go;
    });
    game::LevelSceneConfig layout;
    // Blocks start at 0, 50, 100 and so on up to 1950, giving 2000 units of road without gaps.
    for (int i = 0; i < kBlocks; ++i)
      layout.mapBlocks.push_back({"B/Block", static_cast<float>(i) * kBlockLength, kBlockLength});
    for (int i = 0; i < kProps; ++i) {
      game::LevelSceneConfig::PropsInfo p;
      p.path = "B/Prop";
      // Props cycle through five lanes at x = -4, -2, 0, 2 and 4. The last one stands at z = 10 +
      // 399 * 4.5 = 1805.5, still on the road.
      p.pos = {static_cast<float>(i % 5) * 2 - 4, 0, 10 + static_cast<float>(i) * 4.5f};
      layout.mapProps.push_back(p);
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a level load reads the file.
    std::ofstream(dir / "res" / "Levels" / "bench.json") << layout.ToJson();
    // The layout file is read at every load; the folder goes when the run ends.
    static const struct Cleanup {
      // Holds its own copy of the path, because the lambda's local variable is gone when the
      // destructor runs at exit.
      std::filesystem::path dir;
      ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};
    return std::string("Levels/bench");
  }();
  return path;
}

// The returned runtime belongs to the scene and is valid only until the next Engine::Reset. Each
// call adds another LevelRoot, so callers reset the engine between loads.
game::LevelRuntime* LoadLevel(float activateRange) {
  game::LevelBean level;
  level.m_id = 1;
  level.m_configPath = Setup();
  engine::GameObject* root = engine::GameObject::Create("LevelRoot");
  auto* rt = root->AddComponent<game::LevelRuntime>();
  rt->ActivateRange = activateRange;
  rt->Load(level, game::ThemeBean{}, false);
  return rt;
}

void BM_LevelLoad(benchmark::State& state) {
  // Called before the timed loop so that writing the layout and registering the templates is not
  // charged to the first load.
  Setup();
  for (auto _ : state) {
    game::LevelRuntime* rt = LoadLevel(100);
    benchmark::DoNotOptimize(rt->mapPropss.data());
    state.PauseTiming();
    // The teardown runs with the timer paused: the result covers loading alone, and the next
    // iteration starts from an empty scene.
    engine::Engine::Reset();
    state.ResumeTiming();
  }
  state.counters["props"] = kProps;
  state.counters["blocks"] = kBlocks;
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

void BM_LevelFrameAllPropsAwake(benchmark::State& state) {
  Setup();
  engine::Engine::Reset();
  // A fixed seed gives each run the same random sequence.
  engine::Random::InitState(1);
  game::LevelRuntime* rt = LoadLevel(1e9f);
  // Like the activation range passed above, this is far beyond the 2000 units of road.
  rt->DestroyRange = 1e9f;
  // The tag argument is a null pointer that is never dereferenced; it only tells the generic
  // lambda which car class to add.
  auto car = [&](auto* tag, float z, float x) {
    using C = std::remove_pointer_t<decltype(tag)>;
    engine::GameObject* go = engine::GameObject::Create("car", rt->transform());
    go->transform()->SetLocalPosition({x, 0, z});
    C* c = go->template AddComponent<C>();
    rt->AddCar(c);
    return c;
  };
  game::CarHost* host = car(static_cast<game::CarHost*>(nullptr), 0, 0);
  // The seven computer cars line up at z = 3, 6 and so on to 21, beside the host's lane.
  for (int i = 1; i < kCars; ++i) car(static_cast<game::CarAI*>(nullptr), static_cast<float>(i) * 3, 2);
  rt->Play();
  // These 402 untimed frames are enough even if only one prop wakes per frame. The check below
  // then proves that all 400 are awake.
  for (int i = 0; i < kProps + 2; ++i) engine::Engine::RunFrame(kFrame);
  if (static_cast<int>(rt->activateds.size()) != kProps) state.SkipWithError("not every prop woke");

  float z = 0;
  for (auto _ : state) {
    // Moves the host by hand, half a unit per frame, which is 30 units per second at this frame
    // step.
    z += 0.5f;
    host->transform()->SetLocalPosition({0, 0, z});
    engine::Engine::RunFrame(kFrame);
  }
  state.counters["awake"] = static_cast<double>(rt->activateds.size());
  engine::Engine::Reset();
}
BENCHMARK(BM_LevelFrameAllPropsAwake)->Unit(benchmark::kMicrosecond);

// The built content's first level as the battle scene loads it: the "LevelRoot" resource, then the
// layout of the first level row with its theme. Skipped when the content is not built.
void BM_ContentLevelLoad(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const std::filesystem::path content(ROADBRAWL_CONTENT_DIR);
  std::ifstream in(content / "ResEx" / "data.bytes", std::ios::binary);
  // A file that cannot be opened gives an empty image rather than an error here; the check for
  // level rows below handles the case.
  const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  game::GameDataManager& tables = game::GameDataManager::Instance();
  tables.loadAll(image);
  if (tables.LevelContainer.getList().empty()) {
    state.SkipWithError("no level rows; build the content target first");
    return;
  }
  const game::LevelBean level = tables.LevelContainer.getList().front();
  game::ThemeBean theme;
  // The search does not stop at a match, so the last theme listing the level wins. With no match
  // the theme stays default-built.
  for (const game::ThemeBean& t : tables.ThemeContainer.getList())
    for (int id : t.levels())
      if (id == level.id()) theme = t;

  // Benchmarks share one process, so the scene, the templates and the content root of an earlier
  // one must be replaced before the built content is used.
  engine::Engine::Reset();
  engine::Resources::Clear();
  engine::Resources::SetContentRoot(content);
  engine::PhysicsLayers::Instance().LoadFile((content / "project" / "layers.json").string());
  // Registration comes before the first Instantiate, since LevelRoot gets its components from a
  // resource and not from AddComponent calls here.
  engine::RegisterResComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterAnimComponents();
  engine::RegisterRenderComponents();
  game::RegisterLevelComponents();
  game::RegisterPropComponents();
  game::RegisterBattleComponents();

  size_t props = 0;
  size_t blocks = 0;
  for (auto _ : state) {
    engine::GameObject* root = game::ResHelper::Instantiate("LevelRoot");
    game::LevelRuntime* rt = root ? root->GetComponent<game::LevelRuntime>() : nullptr;
    if (!rt) {
      state.SkipWithError("LevelRoot has no LevelRuntime");
      // Leaves the loop instead of returning, so that the tables are still cleared below.
      break;
    }
    rt->Load(level, theme, false);
    // The sizes are read before the reset destroys the runtime; the counters report those of the
    // last iteration.
    props = rt->mapPropss.size();
    blocks = rt->mapBlocks.size();
    state.PauseTiming();
    engine::Engine::Reset();
    state.ResumeTiming();
  }
  state.counters["props"] = static_cast<double>(props);
  state.counters["blocks"] = static_cast<double>(blocks);
  tables.Clear();
}
BENCHMARK(BM_ContentLevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
