#pragma once
// The battle screens on the real UI packages of the build's content directory: the window manager
// with the game's own window classes, a level runtime with a stand-in host (a bare CarHost component
// whose figures the tests set), and an orthographic main camera that maps world x/y one to one onto
// screen pixels (UI point = (x, 960 - y) for a world point at z 0). Frames are 1/60 s; random is
// seeded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/battle/InputManager.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/res/Resources.h"
#include "platform/sdk/AnalyticsEventFile.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIObjectFactory.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"

namespace hudtest {

inline constexpr float kFrame = 1.0f / 60.0f;

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = std::filesystem::temp_directory_path() / ("screens-hud-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Engine::Reset();
    engine::PreferenceStore::Instance().OpenInMemory();
    engine::SdkRuntime::Instance().Reset(dir);
    engine::AnalyticsEventFile::SetObserver([this](std::string_view file, std::string_view line) {
      if (file == "partner.jsonl") analytics.push_back(nlohmann::json::parse(line));
    });
    engine::Random::InitState(11);
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    Clean();

    auto& tables = game::GameDataManager::Instance();
    for (auto [id, english] : std::vector<std::pair<int, const char*>>{{801, "Rank"},
                                                                       {802, "Distance"},
                                                                       {902, "Reward"},
                                                                       {1101, "Paused"},
                                                                       {1102, "Home"},
                                                                       {1103, "Continue"},
                                                                       {60001, "Drag to steer"}})
      tables.LanguageContainer.Add(game::LanguageBean{.m_id = id, .m_chinese = "中", .m_english = english});
    tables.itemContainer.Add(game::itemBean{.m_id = 1, .m_icon = "icon_diamond", .m_bgIcon = "frame_epic"});
    tables.itemContainer.Add(game::itemBean{.m_id = 2, .m_icon = "icon_coin", .m_bgIcon = "frame_common"});
    tables.itemContainer.Add(
        game::itemBean{.m_id = 1101, .m_icon = "icon_shard_scrapper", .m_bgIcon = "frame_rare"});

    ui().Init();
    ui().LoadPackage("Main");
    ui().SetLanguage("english");

    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({270, 480, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 480;

    runtime = engine::GameObject::Create("LevelRoot")->AddComponent<game::LevelRuntime>();
    attribute.m_transformEnergy = 100;
    host = engine::GameObject::Create("host", runtime->transform())->AddComponent<game::CarHost>();
    host->attribute = &attribute;
    host->_maxHP = 100;
    host->_hp = 100;
    runtime->host = engine::Handle<game::CarHost>(host);
  }

  void TearDown() override {
    Clean();
    engine::AnalyticsEventFile::SetObserver(nullptr);
    engine::Engine::Reset();
    engine::Resources::Clear();
    engine::SdkRuntime::Instance().Reset({});
    engine::PreferenceStore::Instance().Close();
    std::filesystem::remove_all(dir);
  }

  static void Clean() {
    ui().Reset();
    game::InputManager::Singleton().Reset();
    engine::ui::UIPackage::RemoveAllPackages();
    engine::ui::UIObjectFactory::ClearExtensions();
    engine::ui::UIButton::SetClickSoundHandler(nullptr);
    engine::ui::UIStage::ResetForTests();
    engine::Time::SetTimeScale(1.0f);
    game::GameDataManager::Instance().Clear();
  }

  static game::UIManager& ui() { return game::UIManager::Singleton(); }

  template <class W>
  W* Window(const char* name) const {
    return dynamic_cast<W*>(ui().GetWindow(name));
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::RunFrame(kFrame);
      ui().Update();
    }
  }
  static void Seconds(float unscaled) { Frames(static_cast<int>(unscaled / kFrame + 0.5f)); }

  // A touch down and up on the centre of `object`, through the stage's hit test like a finger.
  static void Tap(const engine::ui::UIObject* object) {
    ASSERT_NE(object, nullptr);
    engine::ui::UIStage::Instance().TapUI(
        object->LocalToGlobal({object->width() * 0.5f, object->height() * 0.5f}));
  }

  // A text's text or a button's title.
  static std::string Text(const engine::ui::UIObject* object) {
    return object ? object->text() : "<missing>";
  }

  // Centre of `object` in the coordinates of `space`.
  static engine::Vector2 Centre(const engine::ui::UIObject* object, const engine::ui::UIObject* space) {
    return object->TransformPoint({object->width() * 0.5f, object->height() * 0.5f}, space);
  }

  // Children of `parent` built from package item `item`.
  static std::vector<engine::ui::UIObject*> ChildrenOf(const engine::ui::UIComponent* parent,
                                                       const char* item) {
    std::vector<engine::ui::UIObject*> out;
    const std::string url = std::string("ui://Main/") + item;
    for (const auto& child : parent->children())
      if (child->resourceURL() == url) out.push_back(child.get());
    return out;
  }

  std::filesystem::path dir;
  std::vector<nlohmann::json> analytics;
  engine::Camera* camera = nullptr;
  game::LevelRuntime* runtime = nullptr;
  game::CarAttributeBean attribute;
  game::CarHost* host = nullptr;
};

}  // namespace hudtest
