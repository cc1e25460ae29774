// One frame of a race on the built content's first level: the player's car and 12 computer cars,
// each built from its resource with its table weapons, driving in a pack that stays within gun range
// (the player's car shoots forward, the computer cars shoot back at it, every gun on its own cooldown;
// contact weapons hit whoever they touch). Reports µs per frame and the heap allocations per frame in
// steady state (after a warm-up, so first-use caches and pools are already filled). The cars cannot
// die and the finish is moved out of reach, so the measured frames all look alike.
//
// ROADBRAWL_BENCH_ALLOC_TRACE=N prints the call stack of every allocation of N more steady-state frames
// to stderr as offsets into the executable (`addr2line -f -C -i -e bench_race <offsets>`).
#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "game/app/GameComponents.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "game/vehicles/VehicleComponents.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/EffectGeometry.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/RenderBackend.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIStage.h"
#include "support/AllocCounter.h"

// ---- allocation tracing ----

namespace {

// Stack recording for one frame; fixed storage so recording itself never allocates.
constexpr int kTraceDepth = 48;
constexpr int kTraceMax = 16384;
struct TraceEntry {
  void* frames[kTraceDepth];
  int depth;
  std::size_t size;
};
TraceEntry g_trace[kTraceMax];
std::atomic<int> g_traceCount{0};
thread_local bool t_inTrace = false;

void Record(std::size_t size) {
  if (t_inTrace) return;
  const int i = g_traceCount.fetch_add(1, std::memory_order_relaxed);
  if (i >= kTraceMax) return;
  t_inTrace = true;
  g_trace[i].depth = ::backtrace(g_trace[i].frames, kTraceDepth);
  g_trace[i].size = size;
  t_inTrace = false;
}

}  // namespace

extern "C" char __executable_start;  // the linker's start of the image, for position-free offsets

namespace {

constexpr int kComputerCars = 12;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 180;
constexpr int kHostCarId = 108;  // a car with guns facing both ways
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

void PrintTrace() {
  const int n = std::min(g_traceCount.load(), kTraceMax);
  const auto base = reinterpret_cast<uintptr_t>(&__executable_start);
  std::fprintf(stderr, "allocations traced: %d\n", g_traceCount.load());
  for (int i = 0; i < n; ++i) {
    std::fprintf(stderr, "alloc %d (%zu bytes):", i, g_trace[i].size);
    // The first frames are this file's operator new (inlining decides how many).
    for (int f = 0; f < g_trace[i].depth; ++f)
      std::fprintf(stderr, " 0x%zx",
                   static_cast<size_t>(reinterpret_cast<uintptr_t>(g_trace[i].frames[f]) - base));
    std::fprintf(stderr, "\n");
  }
}

bool LoadContent(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::AudioMixer::UseSilentDevice();
  engine::Haptics::UseNoDevice();
  engine::PreferenceStore::Instance().OpenInMemory();
  const std::filesystem::path content(ROADBRAWL_CONTENT_DIR);
  std::ifstream in(content / "ResEx" / "data.bytes", std::ios::binary);
  const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  game::GameDataManager& tables = game::GameDataManager::Instance();
  tables.Clear();
  tables.loadAll(image);
  if (tables.LevelContainer.getList().empty() || tables.CarContainer.getList().empty() ||
      tables.CarAIContainer.getList().empty()) {
    state.SkipWithError("no level, car or computer-car rows; build the content target first");
    return false;
  }
  engine::Engine::Reset();
  engine::Resources::Clear();
  engine::Resources::SetContentRoot(content);
  engine::PhysicsLayers::Instance().LoadFile((content / "project" / "layers.json").string());
  game::RegisterAllComponents();
  game::RegisterVehicleComponents();
  game::RegisterWeaponComponents();
  return true;
}

template <class C>
C* BuildCar(const game::CarBean& cfg, const engine::Vector3& position) {
  engine::GameObject* go = engine::Resources::Instantiate(cfg.prefabPath());
  if (!go) return nullptr;
  go->transform()->SetPosition(position);
  return go->AddComponent<C>();
}

// The computer-car row driving `carId`, else the index-th row.
const game::CarAIBean& AiRowFor(int carId, int index) {
  const auto& rows = game::GameDataManager::Instance().CarAIContainer.getList();
  for (const game::CarAIBean& row : rows)
    if (row.carId() == carId) return row;
  return rows[index % rows.size()];
}

struct Race {
  game::LevelRuntime* level = nullptr;
  std::deque<game::CarAIBean> aiRows;  // the cars point at these
  std::vector<engine::Handle<game::Car>> cars;
  std::vector<engine::Handle<game::Weapon>> weapons;
};

bool BuildRace(benchmark::State& state, Race& race) {
  const game::GameDataManager& tables = game::GameDataManager::Instance();
  const game::LevelBean level = tables.LevelContainer.getList().front();
  game::ThemeBean theme;
  for (const game::ThemeBean& t : tables.ThemeContainer.getList())
    for (int id : t.levels())
      if (id == level.id()) theme = t;
  engine::GameObject* root = game::ResHelper::Instantiate("LevelRoot");
  race.level = root ? root->GetComponent<game::LevelRuntime>() : nullptr;
  if (!race.level) {
    state.SkipWithError("LevelRoot has no LevelRuntime");
    return false;
  }
  race.level->Load(level, theme, false);
  // The track is endless; without a finish every measured frame is a racing one.
  race.level->totalLength = std::numeric_limits<float>::max();

  const game::CarBean* hostCfg = tables.CarContainer.GetBean(kHostCarId);
  if (!hostCfg) hostCfg = &tables.CarContainer.getList().front();
  game::CarHost* host = BuildCar<game::CarHost>(*hostCfg, {0, 0, 0});
  if (!host) {
    state.SkipWithError("the host car resource does not instantiate");
    return false;
  }
  host->SetCfg(hostCfg);
  host->SetAttribute(-1);
  host->SetGaiLiangAttribute(1);
  host->Init();
  race.level->AddCar(host);
  race.cars.emplace_back(host);

  // A pack in two lanes just ahead, inside the guns' reach and cones both ways.
  const auto& carRows = tables.CarContainer.getList();
  for (int i = 0; i < kComputerCars; ++i) {
    const game::CarBean& cfg = carRows[(i + 1) % carRows.size()];
    // The table's rubber band lets a car wait up to ~70 units ahead, beyond most guns' reach; a
    // shorter band keeps the pack within range the whole time.
    game::CarAIBean& aiRow = race.aiRows.emplace_back(AiRowFor(cfg.id(), i));
    aiRow.m_waitingDistance = std::min(aiRow.m_waitingDistance, 22.0f);
    const engine::Vector3 at{i % 2 == 0 ? -1.6f : 1.6f, 0, 7.0f + 3.5f * static_cast<float>(i / 2)};
    game::CarAI* ai = BuildCar<game::CarAI>(cfg, at);
    if (!ai) {
      state.SkipWithError(("car resource " + cfg.prefabPath() + " does not instantiate").c_str());
      return false;
    }
    ai->SetCfg(&cfg);
    ai->aiCfg = &aiRow;
    ai->SetAttribute(aiRow.level());
    ai->SetGaiLiangAttribute(aiRow.remouldLevel());
    ai->Init();
    ai->waitDistanceOffset = 1;  // measured from the host, not from the car's start
    race.level->AddCar(ai);
    race.cars.emplace_back(ai);
  }
  for (auto& car : race.cars) {
    // Hits land and are paid for, but nobody dies: the scene stays the same size.
    car->SetMaxHP(1 << 28);
    car->SetHp(1 << 28);
    for (auto& [id, list] : car->carWeapons())
      for (auto& w : list) race.weapons.push_back(w);
    for (auto& [id, w] : car->robotWeapons()) race.weapons.push_back(w);
  }
  race.level->Play();
  return true;
}

// Weapons of the given kind in the middle of an attack.
int Attacking(const Race& race, game::WeaponType type) {
  int n = 0;
  for (const auto& w : race.weapons)
    if (const game::Weapon* weapon = w.Get(); weapon && weapon->isUse && weapon->cfg.type() == type) ++n;
  return n;
}

// Content, the race and its warm-up frames; false (the state told why) when something is missing.
bool StartRace(benchmark::State& state, Race& race) {
  if (!LoadContent(state)) return false;
  engine::Random::InitState(20261223);
  if (!BuildRace(state, race)) {
    engine::Engine::Reset();
    return false;
  }
  for (int i = 0; i < kWarmupFrames; ++i) engine::Engine::RunFrame(kFrame);
  return true;
}

void EndRace() {
  engine::Engine::Reset();
  engine::Resources::Clear();
  game::GameDataManager::Instance().Clear();
}

void BM_RaceFrameAllFiring(benchmark::State& state) {
  engine::LogCapture log;  // errors logged while building and racing are reported as a counter
  Race race;
  if (!StartRace(state, race)) return;

  double guns = 0;
  double melee = 0;
  double inFlight = 0;
  std::vector<game::Bullet*> shots;
  shots.reserve(1024);
  int frames = 0;
  const uint64_t before = alloccount::Total();
  for (auto _ : state) {
    engine::Engine::RunFrame(kFrame);
    state.PauseTiming();
    guns += Attacking(race, game::WeaponType::Ranged);
    melee += Attacking(race, game::WeaponType::Melee);
    shots.clear();  // keeps its capacity: no allocation after the first frames
    race.level->gameObject()->GetComponentsInChildren(shots, true);
    inFlight += static_cast<double>(shots.size());
    state.ResumeTiming();
    ++frames;
  }
  const uint64_t allocations = alloccount::Total() - before;

  if (const char* traced = std::getenv("ROADBRAWL_BENCH_ALLOC_TRACE")) {
    void* warm[4];
    ::backtrace(warm, 4);  // the unwinder loads on first use; keep that out of the record
    g_traceCount = 0;
    alloccount::hook = &Record;
    for (int i = 0, n = std::max(1, std::atoi(traced)); i < n; ++i) engine::Engine::RunFrame(kFrame);
    alloccount::hook = nullptr;
    PrintTrace();
  }

  int alive = 0;
  // Every car's final pose, bit for bit: a change that should not alter the race must keep it.
  uint32_t poseHash = 2166136261u;
  auto mix = [&poseHash](float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    poseHash = (poseHash ^ bits) * 16777619u;
  };
  for (const auto& car : race.cars) {
    if (!car) continue;
    if (!car->IsDead()) ++alive;
    const engine::Vector3 p = car->transform()->position();
    const engine::Quaternion q = car->transform()->rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(v);
    mix(static_cast<float>(car->hp()));
  }
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / frames : 0;
  // In an average frame: guns mid-volley, contact weapons armed (always, in car form), shots in flight.
  state.counters["gunsAttacking"] = frames ? guns / frames : 0;
  state.counters["meleeArmed"] = frames ? melee / frames : 0;
  state.counters["bullets"] = frames ? inFlight / frames : 0;
  state.counters["weapons"] = static_cast<double>(race.weapons.size());
  state.counters["cars"] = alive;
  state.counters["logErrors"] = static_cast<double>(log.Errors().size());
  // Six digits, as the counters print.
  state.counters["poseHash"] = static_cast<double>(poseHash % 1000000u);
  state.counters["hostZ"] = race.cars.front() ? race.cars.front()->transform()->position().z : -1;
  EndRace();
}
// A fixed count keeps the race of each run the same length (10 s of racing after the warm-up).
BENCHMARK(BM_RaceFrameAllFiring)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A camera behind and above the player's car, looking down the road as the follow camera does, in a
// 1280x720 window; Update() moves it after the car.
struct FollowView {
  engine::GameObject* eye = nullptr;
  engine::Camera* camera = nullptr;
  explicit FollowView(const Race& race) : race_(race) {
    engine::ui::UIStage::Instance().SetScreenSize(kWindowWidth, kWindowHeight);
    eye = engine::GameObject::Create("BenchCamera");
    camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 400;
    eye->transform()->SetEulerAngles({22, 0, 0});
    Update();
  }
  void Update() const {
    if (const game::Car* host = race_.cars.front().Get())
      eye->transform()->SetPosition(host->transform()->position() + engine::Vector3(0, 5.5f, -9));
  }

 private:
  const Race& race_;
};

// The renderer's own CPU work for the same race seen by the follow camera, without OpenGL: culling,
// sorting and batching every mesh renderer, and building the particle, line, trail and 3D-text
// geometry. The race runs between the measured builds (not timed).
void BM_RaceDrawList(benchmark::State& state) {
  Race race;
  if (!StartRace(state, race)) return;
  const FollowView chase(race);
  engine::Camera* camera = chase.camera;
  engine::DrawList list;
  engine::EffectGeometry effects;
  engine::GlyphAtlas atlas(32, 1024);
  double batches = 0, instances = 0, triangles = 0, culled = 0, particles = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::RunFrame(kFrame);
    chase.Update();
    state.ResumeTiming();
    const engine::ViewSetup view = engine::ViewSetup::FromCamera(*camera);
    list.Build(view);
    effects.Build(view.cameraPosition, camera->cullingMask, 1.0f, &atlas);
    state.PauseTiming();
    for (const auto* batches_ : {&list.opaqueBatches(), &list.blendedBatches()})
      for (const engine::MeshBatch& b : *batches_) {
        ++batches;
        triangles += static_cast<double>(b.triangles) * b.instanceCount;
      }
    instances += static_cast<double>(list.instances().size());
    culled += list.culledCount();
    particles += static_cast<double>(effects.alphaParticles().size() + effects.additiveParticles().size());
    ++frames;
    state.ResumeTiming();
  }
  const double n = std::max(frames, 1);
  state.counters["batches"] = batches / n;  // one draw call each
  state.counters["meshes"] = instances / n;
  state.counters["culled"] = culled / n;
  state.counters["triangles"] = triangles / n;
  state.counters["particles"] = particles / n;
  EndRace();
}
BENCHMARK(BM_RaceDrawList)->Unit(benchmark::kMicrosecond)->Iterations(600);

// An OpenGL 3.3 core window for the rendered race; none without a display.
struct GlWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bench_race", 0, 0, kWindowWidth, kWindowHeight, SDL_WINDOW_OPENGL);
    if (window) gl = SDL_GL_CreateContext(window);
    if (gl && epoxy_gl_version() < 33) {
      SDL_GL_DeleteContext(gl);
      gl = nullptr;
    }
    if (gl) SDL_GL_SetSwapInterval(0);
    return gl != nullptr;
  }
  ~GlWindow() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// The same race drawn through OpenGL by the follow camera into a 1280x720 window, on the low setting
// (argument 0) and the high one (1, shadows), each frame swapped to the display. Needs a display
// (xvfb-run gives Mesa's llvmpipe). The time is our render calls per frame on the wall clock, the
// driver's waits inside them included; counters: the render thread's CPU time over the same calls
// (our code and the driver's work on this thread; bench/render_split.sh tells them apart), our
// culling, sorting and batching alone, draw calls and triangles.
void BM_RaceRendered(benchmark::State& state) {
  GlWindow window;
  if (!window.Open()) {
    state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run)");
    return;
  }
  Race race;
  if (!StartRace(state, race)) return;
  engine::GraphicsQuality::Set(state.range(0) ? engine::GraphicsQualityLevel::High
                                              : engine::GraphicsQualityLevel::Low);
  // Only the bench's camera draws: the level's own rig is not following anyone here.
  for (engine::Camera* other : engine::Camera::allCameras()) other->SetEnabled(false);
  const FollowView chase(race);
  {
    engine::GlRenderer renderer;
    engine::RenderBackend::SetActive(&renderer);
    double threadCpu = 0, build = 0, drawCalls = 0, triangles = 0;
    int frames = 0;
    for (auto _ : state) {
      renderer.BeginFrame(kWindowWidth, kWindowHeight);
      engine::Engine::RunFrame(kFrame);  // the cameras draw at the frame's end
      chase.Update();
      renderer.EndFrame({});
      SDL_GL_SwapWindow(window.window);
      const engine::RenderFrameStats& s = renderer.frameStats();
      state.SetIterationTime(s.cpuMilliseconds / 1000.0);
      threadCpu += s.threadCpuMilliseconds;
      build += s.buildMilliseconds;
      drawCalls += s.drawCalls;
      triangles += s.triangles;
      ++frames;
    }
    engine::RenderBackend::SetActive(nullptr);
    const double n = std::max(frames, 1);
    state.counters["threadCpuMs"] = threadCpu / n;
    state.counters["buildMs"] = build / n;
    state.counters["drawCalls"] = drawCalls / n;
    state.counters["triangles"] = triangles / n;
  }
  EndRace();
}
BENCHMARK(BM_RaceRendered)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
