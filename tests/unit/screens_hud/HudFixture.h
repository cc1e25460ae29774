#pragma once
// The battle screens on the real UI packages of the build's content directory: the window manager
// with the game's own window classes, a level runtime with a stand-in host (a bare CarHost component
// whose figures the tests set), and an orthographic main camera that maps world x/y one to one onto
// screen pixels (UI point = (x, 960 - y) for a world point at z 0). Frames are 1/60 s; random is
// seeded.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/app/WindowManagerSetup.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/res/Resources.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIStage.h"
#include "support/CarTestAccess.h"
#include "support/TestSession.h"

namespace hudtest {

class HudTest : public testsession::SessionTest {
 protected:
  HudTest() : SessionTest({.name = "screens-hud", .seed = 11}) {}

  void SetUp() override {
    SessionTest::SetUp();
    ObserveAnalytics("partner.jsonl",
                     [this](std::string_view line) { analytics.push_back(nlohmann::json::parse(line)); });
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);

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

    game::InitWindowManager();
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
    game::CarTestAccess::attribute(*host) = &attribute;
    game::CarTestAccess::_maxHP(*host) = 100;
    game::CarTestAccess::_hp(*host) = 100;
    runtime->host = engine::Handle<game::CarHost>(host);
  }

  template <class W>
  W* Window(const char* name) const {
    return dynamic_cast<W*>(ui().GetWindow(name));
  }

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

  std::vector<nlohmann::json> analytics;
  engine::Camera* camera = nullptr;
  game::LevelRuntime* runtime = nullptr;
  game::CarAttributeBean attribute;
  game::CarHost* host = nullptr;
};

}  // namespace hudtest
