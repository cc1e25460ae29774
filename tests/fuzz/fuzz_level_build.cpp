// A level built and driven from a layout text of arbitrary bytes: the runtime places the blocks and
// props the text names (small in-code templates stand in for the content), then a stand-in for the
// player's car drives from the start to past the finish, or as far as a few hundred frames go. The
// prop wake-up, removal, progress and track cycling must survive any positions, lengths and orders,
// and a level that says it can be raced must end.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "QuietLog.h"
#include "game/level/LevelRuntime.h"
#include "game/level/props/MapPropsEnd.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/res/Resources.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 400;
// Races longer than this are driven but not required to end within the frames (steps of a quarter
// of a kilometre would jump over everything on the way).
constexpr float kLongestCheckedRace = 1e5f;

// A prop of the kind its template gives it.
class FuzzProp : public game::MapProps {
 public:
  game::MapPropsType kind = game::MapPropsType::Obstacle;
  game::MapPropsType type() const override { return kind; }
};

// The scratch content root the layout is written into; removed at exit.
struct Scratch {
  fs::path root;
  Scratch() {
    QuietLog();
    engine::AudioMixer::UseSilentDevice();
    engine::Haptics::UseNoDevice();
    engine::PreferenceStore::Instance().OpenInMemory();
    std::string pattern = (fs::temp_directory_path() / "fuzz-level-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    fs::create_directories(root / "res" / "Levels");
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void RegisterTemplates() {
  using engine::GameObject;
  using engine::Transform;
  engine::Resources::RegisterTemplate("T/Block",
                                      [](Transform* parent) { return GameObject::Create("block", parent); });
  auto prop = [](game::MapPropsType kind, bool autoDestroy) {
    return [kind, autoDestroy](Transform* parent) {
      GameObject* go = GameObject::Create("prop", parent);
      auto* p = go->AddComponent<FuzzProp>();
      p->kind = kind;
      p->autoDestory = autoDestroy;
      return go;
    };
  };
  engine::Resources::RegisterTemplate("T/Prop", prop(game::MapPropsType::Obstacle, true));
  engine::Resources::RegisterTemplate("T/Keep", prop(game::MapPropsType::Obstacle, false));
  engine::Resources::RegisterTemplate("T/Start", prop(game::MapPropsType::AIStartPoint, true));
  engine::Resources::RegisterTemplate("T/End", [](Transform* parent) {
    GameObject* go = GameObject::Create("end", parent);
    go->AddComponent<game::MapPropsEnd>();
    return go;
  });
  engine::Resources::RegisterTemplate("T/Plain",
                                      [](Transform* parent) { return GameObject::Create("plain", parent); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  engine::Engine::Reset();
  engine::Resources::Clear();
  engine::Resources::SetContentRoot(scratch.root);
  engine::Random::InitState(7);
  RegisterTemplates();
  std::ofstream(scratch.root / "res" / "Levels" / "level.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  game::LevelBean level;
  level.m_id = 1;
  level.m_configPath = "Levels/level";
  engine::GameObject* root = engine::GameObject::Create("LevelRoot");
  auto* rt = root->AddComponent<game::LevelRuntime>();
  rt->deadModelRoot = engine::GameObject::Create("DeadModelRoot", root->transform())->transform();
  rt->Load(level, game::ThemeBean{}, false);
  const bool checked = rt->WhyNotRaceable().empty() && rt->totalLength <= kLongestCheckedRace;

  int completed = 0;
  rt->onLevelCompleted += [&] {
    ++completed;
    rt->GameEnd();
  };
  engine::Transform* car = engine::GameObject::Create("host", rt->transform())->transform();
  rt->hostTrans = car;
  rt->Play();
  // From the start to a little past the finish (or the end of the track when there is none).
  const float goal = checked ? rt->totalLength * 1.01f + 5 : std::min(rt->cycleMapFillLength + 5, 1e4f);
  const float step = std::max(0.5f, std::isfinite(goal) ? goal / kMaxFrames : 1.0f);
  float z = 0;
  for (int frame = 0; frame < kMaxFrames && completed == 0; ++frame) {
    z += step;
    car->SetLocalPosition({0, 0, z});
    engine::Engine::RunFrame(kFrame);
  }
  if (checked && completed != 1) std::abort();  // a raceable level that never ends
  engine::Engine::Reset();
  return 0;
}
