// The window manager's start-up bookkeeping: packages, creation hooks, language, button sound,
// the home screen's popup queue.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/data/GameDataManager.h"
#include "game/data/TableExtension.h"
#include "game/services/AdSdkManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerExtension.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPackage.h"
#include "support/TestSession.h"

namespace game {
namespace {

// The packages as the toolkit reads them from the content directory: a layer root and the five
// ad buttons of "Main".
constexpr const char* kBase = R"({"name": "Base", "items": [ { "name": "UILayer", "kind": "component" } ]})";
// Button1 is the item that gets no creation hook. The raw string needs its own delimiter because
// "Button6(1)" contains a parenthesis followed by a quote, which would end a plain raw literal.
constexpr const char* kMain = R"json({"name": "Main", "items": [
  { "name": "Button17", "kind": "button" }, { "name": "Button6", "kind": "button" },
  { "name": "Button6(1)", "kind": "button" }, { "name": "Button8", "kind": "button" },
  { "name": "Button19", "kind": "button" }, { "name": "Button1", "kind": "button" } ]})json";

// A game session whose preference store and content directory sit in the test's directory.
class UIBookkeepingTest : public testsession::SessionTest {
 protected:
  // Preferences go to disk so that a saved language can be read back after ui().Reset(), which is
  // how the language test plays a later run.
  UIBookkeepingTest() : SessionTest({.name = "ui", .prefsOnDisk = true}) {}

  void SetUp() override {
    SessionTest::SetUp();
    std::filesystem::create_directories(dir / "content" / "UI");
    std::ofstream(dir / "content" / "UI" / "Base.json") << kBase;
    std::ofstream(dir / "content" / "UI" / "Main.json") << kMain;
    // Both package files are written before the root is switched, and tests call Init() only after
    // that, because Init() already loads "Base" from there.
    engine::Resources::SetContentRoot(dir / "content");
  }
  // The system language is set through a static call and is not part of the session, so it is put
  // back here for the tests that follow.
  void TearDown() override {
    SessionTest::TearDown();
    engine::Application::SetSystemLanguage("");
  }
};

TEST_F(UIBookkeepingTest, LanguageDefaultsToTheSystemAndIsKept) {
  struct Case {
    const char* system;
    const char* expected;
  };
  // Only "chinese" itself selects Chinese; "chinese_tw" falls back to English. The order matters:
  // if Init() saved the default it picks, the "chinese" of the first case would win over the
  // system language in the second.
  const Case cases[] = {{"chinese", "chinese"}, {"chinese_tw", "english"}, {"english", "english"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    ui().Reset();
    engine::Application::SetSystemLanguage(c.system);
    EXPECT_EQ(ui().curLanguage, "chinese");  // until Init reads the setting
    ui().Init();
    EXPECT_EQ(ui().curLanguage, c.expected);
  }

  // Unlike the default chosen by Init(), a language set here is stored, and it also switches the
  // text direction.
  ui().SetLanguage("arabic");
  EXPECT_TRUE(ui().IsRightToLeft());
  ui().Reset();
  engine::Application::SetSystemLanguage("chinese");
  ui().Init();  // a later run: the saved language wins over the system one
  EXPECT_EQ(ui().curLanguage, "arabic");
  // Checked again after the reset, so the direction has to follow from the restored language as
  // well.
  EXPECT_TRUE(ui().IsRightToLeft());
}

TEST_F(UIBookkeepingTest, PackagesAreRecordedOnceWithTheirPath) {
  ui().Init();
  ui().LoadPackage("Main");
  ui().LoadPackage("Main");
  // "Base" comes first without being asked for, since Init() loads it. The second load of "Main"
  // adds no entry.
  EXPECT_EQ(ui().LoadedPackages(), (std::vector<std::string>{"Base", "Main"}));
  EXPECT_EQ(ui().GetPackagePath("Main"), "UI/Main");
  EXPECT_EQ(ui().GetItemUrl("Main", "Button17"), "ui://Main/Button17");
  // A package that is not loaded gives an empty url.
  EXPECT_EQ(ui().GetItemUrl("Editor", "Button17"), "");

  // The capture has to exist before the call whose message it should catch. An empty name is
  // reported in the log.
  engine::LogCapture log;
  ui().RemovePackage("");
  EXPECT_TRUE(log.Contains("RemovePackage,packageName is null"));
  ui().RemovePackage("Main");
  EXPECT_FALSE(ui().IsPackageLoaded("Main"));
}

TEST_F(UIBookkeepingTest, ButtonHookSeesEveryCreatedInstanceOnce) {
  ui().Init();
  // Registering a hook before its package is loaded has no effect, not even later: after
  // LoadPackage the lookup below still finds nothing. Hooks must therefore be set after the load.
  // Had this one been kept and run, its FAIL would show it.
  ui().SetUIButtonExtension("Main", "Button17",
                            [](const UIObjectRef&) { FAIL() << "Main is not loaded yet"; });
  ui().LoadPackage("Main");
  EXPECT_EQ(ui().FindExtension("ui://Main/Button17"), nullptr);

  // The start-up wiring: one shared hook hands the five ad buttons to the ads facade.
  int calls = 0;
  // All five items share this one hook object. It holds `calls` by reference, so it may run only
  // while this test's scope is alive.
  auto hook = std::make_shared<const UIManager::CreationHook>([&](const UIObjectRef& created) {
    ++calls;
    AdSdkManager::AddHandle(created);
  });
  const char* buttons[] = {"Button17", "Button6", "Button6(1)", "Button8", "Button19"};
  for (const char* name : buttons) ui().SetUIButtonExtension("Main", name, hook);

  // Every instance the toolkit builds from those items reaches the hook, as a button.
  std::vector<std::shared_ptr<engine::ui::UIObject>> objects;
  // Two copies of each of the five items make ten instances, which tells a hook that runs per
  // instance (10 calls) from one that runs per item (5). `objects` keeps them alive while the
  // facade's first handle is locked below.
  for (const char* name : buttons) {
    for (int copy = 0; copy < 2; ++copy) {
      objects.push_back(engine::ui::UIPackage::CreateObject("Main", name));
      EXPECT_NE(dynamic_cast<engine::ui::UIButton*>(objects.back().get()), nullptr);
    }
  }
  objects.push_back(engine::ui::UIPackage::CreateObject("Main", "Button1"));  // no hook
  ASSERT_TRUE(AdSdkManager::listenerUIObjs().front().Lock<engine::ui::UIObject>());
  EXPECT_EQ(AdSdkManager::listenerUIObjs().front().Lock<engine::ui::UIObject>(), objects.front());
  // Still 10 after Button1 was created, so an item without a hook adds neither a call nor a
  // listener.
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(AdSdkManager::listenerUIObjs().size(), 10u);
  EXPECT_EQ(ui().FindExtension("ui://Main/Button8")->kind, UIManager::ExtensionKind::Button);
}

TEST_F(UIBookkeepingTest, LanguageTextsFollowTheCurrentLanguage) {
  auto& tables = GameDataManager::Instance();
  // The tables are shared by the whole process. Clearing before and after keeps rows of other
  // tests out and row 302 in.
  tables.Clear();
  tables.LanguageContainer.Add(LanguageBean{.m_id = 302, .m_chinese = "版本{0}", .m_english = "Version {0}"});
  ui().curLanguage = "english";
  EXPECT_EQ(TableExtension::GetLanguageText(ui(), 302), "Version {0}");
  // The first argument replaces {0} in the text of the current language.
  EXPECT_EQ(TableExtension::GetLanguageTextFormat(ui(), 302, "1.0.9"), "Version 1.0.9");
  // A language passed by name overrides curLanguage, which is still English here.
  EXPECT_EQ(TableExtension::GetLanguageText(ui(), "chinese", 302), "版本{0}");
  // An id without a row gives an empty text, not an error.
  EXPECT_EQ(TableExtension::GetLanguageText(ui(), 1), "");
  tables.Clear();
}

TEST_F(UIBookkeepingTest, GlobalButtonSoundFollowsTheClip) {
  auto clip = std::make_shared<const engine::AudioClip>("click", "Sounds/click", 0.2f);
  // Setting a clip also installs the toolkit's click handler; the two are switched together.
  UIManager::SetGlobalButtonAudio(clip);
  EXPECT_TRUE(UIManager::IsButtonSoundEnabled());
  EXPECT_TRUE(engine::ui::UIButton::HasClickSoundHandler());
  EXPECT_EQ(UIManager::GetGlobalButtonAudio()->path(), "Sounds/click");
  // Null turns the sound off and removes the handler. As this state is static, it also leaves
  // nothing behind for later tests.
  UIManager::SetGlobalButtonAudio(nullptr);
  EXPECT_FALSE(UIManager::IsButtonSoundEnabled());
  EXPECT_FALSE(engine::ui::UIButton::HasClickSoundHandler());
}

TEST_F(UIBookkeepingTest, PopupsQueueByPriorityAndMergeRepeats) {
  // The numbers are priority, then message id, then payload. A lower priority value comes first,
  // so 0 precedes 2 and 2 precedes 100. Six requests leave five entries, because two share both
  // window and message id.
  UIManagerExtension::RegisterPopup(ui(), "TryOutWindow", 100, 1, 7);
  UIManagerExtension::RegisterPopup(ui(), "SignWindow", 2, 0, {});
  UIManagerExtension::RegisterPopup(ui(), "OfflineRewardWindow", 0, 1, 12);
  UIManagerExtension::RegisterPopup(ui(), "OfflineRewardWindow", 0, 1, 30);  // same window and message
  UIManagerExtension::RegisterPopup(ui(), "TryOutWindow", 100, 2, 8);        // another message
  UIManagerExtension::RegisterPopup(ui(), "NoticeWindow", 100, 0, {});       // equal priority: arrival order

  std::vector<std::pair<std::string, int>> order;
  for (const auto& e : ui().homePopups.Entries()) order.emplace_back(e.winName, e.msgId);
  EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{{"OfflineRewardWindow", 1},
                                                             {"SignWindow", 0},
                                                             {"TryOutWindow", 1},
                                                             {"TryOutWindow", 2},
                                                             {"NoticeWindow", 0}}));
  // The merged entry carries the payload of the later request: 30 has replaced 12.
  EXPECT_EQ(std::any_cast<int>(ui().homePopups.Entries()[0].para), 30);

  auto first = ui().homePopups.PopFront();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->winName, "OfflineRewardWindow");
  // PopFront takes the entry out as well as returning it, so five become four.
  EXPECT_EQ(ui().homePopups.Entries().size(), 4u);
}

TEST(PopupQueue, RequestForAnOpenWindowIsDropped) {
  PopupQueue queue;
  // The queue knows nothing of windows; the caller passes in how to tell whether one is open.
  auto signOpen = [](std::string_view name) { return name == "SignWindow"; };
  // Add returns whether the request was queued, so this false goes with the single entry counted
  // below.
  EXPECT_FALSE(queue.Add({"SignWindow", {}, 0, 2}, signOpen));
  EXPECT_TRUE(queue.Add({"TryOutWindow", 5, 1, 100}, signOpen));
  EXPECT_EQ(queue.Entries().size(), 1u);
}

TEST_F(UIBookkeepingTest, WindowEventsOfOneFrameGiveOneAnnouncement) {
  ui().Init();
  std::vector<std::string> announced;
  // The listener refers to the local `announced`, and the dispatcher outlives the test, so it has
  // to be removed before the function returns.
  const EventAction listener(HandlerId::Tagged(this, 1), [&](int, const std::any& top) {
    announced.push_back(std::any_cast<std::string>(top));
  });
  auto& bus = EventDispatcher::Singleton();
  bus.AddListener(EventID::TopWindowUpdate, listener);
  // Dispatching announces nothing by itself. The first Update() sends one announcement for both
  // events, and the second finds nothing new to send.
  bus.DispatchEvent(EventID::WindowClose, std::string("SignWindow"));
  bus.DispatchEvent(EventID::WindowOpenAnimationCmp, std::string("TipsWindow"));
  EXPECT_TRUE(announced.empty());
  ui().Update();
  ui().Update();
  // The value is the window now on top, not a name taken from the events.
  EXPECT_EQ(announced, (std::vector<std::string>{""}));  // no window is on top yet

  // Asks for an announcement without any window event; it too waits for the next Update(), raising
  // the count from 1 to 2.
  ui().ForceUpdateWinEvent();
  ui().Update();
  EXPECT_EQ(announced.size(), 2u);
  bus.RemoveListener(EventID::TopWindowUpdate, listener);
}

}  // namespace
}  // namespace game
