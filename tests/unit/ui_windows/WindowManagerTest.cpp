// The window manager: registry, layers, open / hide / close, the top window and its announcement,
// close-all, the back key, languages, the safe area and UI paths.
#include "WindowsFixture.h"
#include "game/ui/ExternalTexture.h"
#include "game/ui/UIManagerLoader.h"
#include "game/ui/WinResConfig.h"
#include "platform/ui/UIController.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIObjectFactory.h"

namespace game::testing {
namespace {

TEST_F(WindowsTest, InitBuildsTheNineLayersAndRegistersTheGameWindowsInOrder) {
  Start();
  ASSERT_TRUE(ui().uiRootCom);
  EXPECT_EQ(ui().uiRootCom->parent(), &engine::ui::UIStage::Instance().root());
  // The enum value doubles as the sorting order, so the roots must run from 0 up to kUILayerCount
  // - 1 without a gap.
  for (int value = 0; value < kUILayerCount; ++value) {
    const auto layer = static_cast<UILayer>(value);
    ASSERT_NE(ui().GetLayerRoot(layer), nullptr);
    EXPECT_EQ(ui().GetLayerRoot(layer)->name(), UILayerName(layer));
    EXPECT_EQ(ui().GetLayerRoot(layer)->sortingOrder(), value);
  }
  EXPECT_FALSE(engine::ui::UIStage::Instance().bringWindowToFrontOnClick());

  const auto& infos = ui().windowInfos();
  const auto entries = WinResConfig::All();
  // Both sizes are asserted, not just expected, because the loop below indexes the two tables with
  // the same i and would read past the end of the shorter one.
  ASSERT_EQ(infos.size(), 21u);
  ASSERT_EQ(entries.size(), 21u);
  for (size_t i = 0; i < infos.size(); ++i) {
    SCOPED_TRACE(infos[i].scptName);
    EXPECT_EQ(infos[i].scptName, entries[i]->name);
    EXPECT_EQ(entries[i]->comName, entries[i]->name);
    EXPECT_EQ(infos[i].packageName, entries[i]->package);
    // Only this window carries the two invalid-top flags, which is why it never takes the top
    // place in the opening test below.
    const bool itemFly = infos[i].scptName == "ItemFlyWindow";
    EXPECT_EQ(infos[i].invalidTopJudge, itemFly);
    EXPECT_EQ(infos[i].invalidTopJudge2, itemFly);
    EXPECT_FALSE(infos[i].ingoreSceneOprWhenOpen);
  }
  EXPECT_EQ(infos.front().scptName, "SceneEditorWindow");
  EXPECT_EQ(infos.front().packageName, "Editor");
  EXPECT_EQ(infos.back().scptName, "OpenBaoXiangWindow");
  // Of the 21 registrations 20 belong to Main; the one left over is SceneEditorWindow in Editor.
  EXPECT_EQ(ui().packageWins.at("Main").size(), 20u);

  // A second Init changes nothing.
  ui().Init();
  // Registering twice would give 42 entries, and building the layers twice would leave a second
  // child under the stage root.
  EXPECT_EQ(ui().windowInfos().size(), 21u);
  EXPECT_EQ(engine::ui::UIStage::Instance().root().numChildren(), 1);
}

// The game's own packages: every registered window opens with its content and a complete binding.
TEST_F(WindowsTest, EveryGameWindowOpensOnTheShippedPackages) {
  // SetUp has already pointed the root at the small test directory. It has to be switched before
  // Start, because Start loads Main from whatever root is set then.
  engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
  Start();
  // Start loads Main but not Editor. This check and the one after the loop show that opening
  // SceneEditorWindow is what brings its package in.
  EXPECT_FALSE(ui().IsPackageLoaded("Editor"));
  for (const PackageComNamePair* entry : WinResConfig::All()) {
    SCOPED_TRACE(entry->name);
    // A new capture for each window ties a binding message to the window named in the trace.
    engine::LogCapture log;
    BaseWindow* window = ui().OpenWindow(entry->name, UILayer::Popup, true);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->contentPane(), nullptr);
    EXPECT_FALSE(log.Contains("missing child"));
    EXPECT_FALSE(log.Contains("is not a"));
    // ItemFlyWindow is flagged out of the top judgement, so the window opened before it stays on
    // top.
    if (entry->name != "ItemFlyWindow") EXPECT_EQ(ui().GetTopWindow(), entry->name);
  }
  EXPECT_TRUE(ui().IsPackageLoaded("Editor"));
  // The count takes in ItemFlyWindow too: being barred from the top place does not make a window
  // less open.
  EXPECT_EQ(ui().GetOpenWindowCount(), 21);
  // Every window was opened with true as its last argument, so passing false here still reaches
  // all of them. The 60 frames, one second, let closing animations end before the layer's children
  // are counted.
  ui().CloseAllWindow(false);
  Frames(60);
  EXPECT_EQ(ui().GetLayerRoot(UILayer::Popup)->numChildren(), 0);
}

TEST_F(WindowsTest, MissingLayerRootFallsBackToPlainLayers) {
  // SetUp wrote a valid Base, and this overwrites it before Start reads it. The JSON breaks off
  // inside the items array, so no layer root can be built from it.
  Write("UI/Base.json", R"({"name": "Base", "items": [ )");  // truncated
  engine::LogCapture log;
  Start();
  EXPECT_TRUE(log.Contains("UILayer"));
  Probe("A", "Plain");
  // The missing layer root is reported but is not fatal: windows still open, and the top window is
  // still found.
  ASSERT_NE(ui().OpenWindow("A", UILayer::Popup, false), nullptr);
  EXPECT_EQ(ui().GetTopWindow(), "A");
}

TEST_F(WindowsTest, UnregisteredWindowIsLoggedAndMessagesFindNothing) {
  Start();
  engine::LogCapture log;
  // The message variant fails like a plain open: it returns null and logs the name, and there is
  // no window to receive message 1.
  EXPECT_EQ(ui().OpenWindowWithMsg("NoSuchWindow", UILayer::Popup, 1, 5), nullptr);
  EXPECT_TRUE(log.Contains("窗口类没有注册:NoSuchWindow"));
  // Hiding or closing an unknown name must simply return, so callers need not check first.
  ui().HideWindow("NoSuchWindow");
  ui().CloseWindow("NoSuchWindow");
  // The two lookups fall back to different layers, MainUI here and Bottom below. A caller cannot
  // tell either answer from a real one and has to ask IsWindowOpen when that matters.
  EXPECT_EQ(ui().GetOpenWindowLayer("NoSuchWindow"), UILayer::MainUI);
  EXPECT_EQ(ui().GetWinLayer("NoSuchWindow"), UILayer::Bottom);
}

TEST_F(WindowsTest, WindowWithoutContentItemOpensButIsNeverTop) {
  Start();
  engine::LogCapture log;
  BaseWindow* tips =
      ui().OpenWindow("VersionUpdateWindow", UILayer::Popup, false);  // not in the test package
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(log.Contains("VersionUpdateWindow"));
  EXPECT_EQ(tips->contentPane(), nullptr);
  EXPECT_TRUE(ui().IsWindowOpen("VersionUpdateWindow"));
  // The window counts as open, yet without a content pane it is passed over. With no other
  // candidate the answer is the empty string, not the name of a default window.
  EXPECT_EQ(ui().GetTopWindow(), "");
  ui().CloseWindow("VersionUpdateWindow");
  EXPECT_EQ(ui().GetWindow("VersionUpdateWindow"), nullptr);
}

TEST_F(WindowsTest, HiddenWindowIsShownAgainAndClosedOneIsRebuilt) {
  Start();
  Probe("A", "Plain");
  EventRecorder events({EventID::WindowOpen, EventID::WindowClose, EventID::WindowCloseAnimationCmp});
  BaseWindow* first = ui().OpenWindow("A", UILayer::Popup, false);
  ASSERT_NE(first, nullptr);
  // The item "Plain" has no opening animation, so "opened" arrives within the OpenWindow call and
  // no frames have to run.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:init", "A:shown", "A:opened"}));

  ui().HideWindow("A");
  EXPECT_FALSE(ui().IsWindowOpen("A"));
  // Hiding keeps the object alive, so a pointer taken earlier stays valid until the window is
  // closed.
  EXPECT_EQ(ui().GetWindow("A"), first);
  EXPECT_FALSE(first->active());
  ui().HideWindow("A");  // already hidden: nothing
  EXPECT_EQ(ui().OpenWindow("A", UILayer::Popup, false), first);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:hide", "A:shown", "A:opened"}));  // no second init
  EXPECT_TRUE(first->active());

  ui().CloseWindow("A");
  EXPECT_EQ(ui().GetWindow("A"), nullptr);
  // The two indexes mark "not open" differently because they count differently: over all layers
  // positions start at 1, leaving 0 free, while inside a layer they start at 0, so -1 is needed.
  EXPECT_EQ(ui().GetOpenWindowIndexInAllLayer("A"), 0);
  EXPECT_EQ(ui().GetOpenWindowIndexInCurLayer("A"), -1);
  BaseWindow* second = ui().OpenWindow("A", UILayer::Popup, false);
  // Closing a visible window runs hide before close. The init that follows shows that the next
  // open built a new window instead of reviving the old one.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:hide", "A:close", "A:init", "A:shown", "A:opened"}));
  // Comparing with first would prove nothing, since a new object may be given the address of an
  // old one. The init line above is the evidence.
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(ui().GetLayerRoot(UILayer::Popup)->numChildren(), 1);  // the closed one is gone

  // Closing a hidden window: no WindowClose, but it is disposed.
  ui().HideWindow("A");
  // Earlier closes in this test were also recorded, so the list is emptied to leave just the
  // events of the last one.
  events.events.clear();
  ui().CloseWindow("A");
  EXPECT_TRUE(events.Of(EventID::WindowClose).empty());
  EXPECT_EQ(events.Of(EventID::WindowCloseAnimationCmp), (std::vector<std::string>{"A"}));
  EXPECT_EQ(ui().GetLayerRoot(UILayer::Popup)->numChildren(), 0);
}

TEST_F(WindowsTest, TopWindowSkipsGodAndInvalidTopJudgeButCountsThem) {
  Start();
  Probe("Low", "Plain");
  Probe("High", "Plain");
  Probe("Overlay", "Plain");
  Probe("Fly", "Plain", /*invalidTopJudge=*/true, /*invalidTopJudge2=*/true);
  ui().OpenWindow("Low", UILayer::MainUI, false);
  ui().OpenWindow("High", UILayer::Popup, false);
  EXPECT_EQ(ui().GetTopWindow(), "High");
  ui().OpenWindow("Overlay", UILayer::God, false);
  ui().OpenWindow("Fly", UILayer::Loading, false);
  // Both windows opened since then lie in front of High, but one is in the God layer and the other
  // is flagged, so the search goes on down to High.
  EXPECT_EQ(ui().GetTopWindow(), "High");
  EXPECT_EQ(ui().GetTopWindow(UILayer::MainUI), "Low");
  EXPECT_EQ(ui().GetOpenWindowCount(), 4);
  // Positions run from the back layer forward, not in order of opening: Low is 1, High 2, Fly in
  // Loading 3 and Overlay in God 4, although Overlay was opened before Fly.
  EXPECT_EQ(ui().GetOpenWindowIndexInAllLayer("Low"), 1);
  EXPECT_EQ(ui().GetOpenWindowIndexInAllLayer("High"), 2);
  EXPECT_EQ(ui().GetOpenWindowIndexInAllLayer("Overlay"), 4);
  // Drops the hook lines of the setup, so the counts below cover just the steps that follow.
  Take();

  // Opening, hiding and closing the invalid-top window tells nobody.
  ui().CloseWindow("Fly");
  ui().OpenWindow("Fly", UILayer::Loading, false);
  ui().HideWindow("Fly");
  // Uncovering Low tells it.
  ui().CloseWindow("High");
  EXPECT_EQ(ui().GetTopWindow(), "Low");
  const auto lines = Take();
  // High stayed on top while Fly came and went, so it is never told. Low is told once, when High
  // closes.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Low:top"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "High:top"), 0);
}

TEST_F(WindowsTest, ReopeningTheTopWindowRaisesWindowOpenButNoBecomeTop) {
  Start();
  Probe("A", "Plain");
  Probe("B", "Plain");
  EventRecorder events({EventID::WindowOpen, EventID::HUD1WindowOpen});
  ui().OpenWindow("A", UILayer::HUD1, false);
  ui().OpenWindow("A", UILayer::HUD1, false);
  EXPECT_EQ(events.Of(EventID::WindowOpen), (std::vector<std::string>{"A", "A"}));
  // Opening in the HUD1 layer raises a second event beside WindowOpen, and it too is repeated when
  // the window is already open.
  EXPECT_EQ(events.Of(EventID::HUD1WindowOpen), (std::vector<std::string>{"A", "A"}));
  ui().OpenWindow("B", UILayer::HUD1, false);
  Take();
  // Re-opening the covered window: the window on top until then is told first, then A comes forward.
  ui().OpenWindow("A", UILayer::HUD1, false);
  // This one line is the whole result: A was open already, so it gets neither "shown" nor
  // "opened", and its return to the front is not told to it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B:top"}));
  EXPECT_EQ(ui().GetTopWindow(), "A");
  EXPECT_EQ(ui().GetOpenWindowIndexInCurLayer("A"), 1);
  // Positions inside a layer count from the back. Moving A from 1 to 0 puts it behind B, so B
  // becomes the top window without being opened again.
  ui().SetWindowIndexInCurLayer("A", 0);
  EXPECT_EQ(ui().GetTopWindow(), "B");
  // The number counts back from the front window of the layer: 0 would be B, so 1 is A.
  EXPECT_EQ(ui().GetBackOpenWindow(UILayer::HUD1, 1), "A");
}

TEST_F(WindowsTest, OneAnnouncementPerFrameCarriesTheFinalTopWindow) {
  Start();
  Probe("Base", "Plain");
  Probe("A", "Plain");
  Probe("B", "Plain");
  ui().OpenWindow("Base", UILayer::MainUI, false);
  ui().OpenWindow("A", UILayer::Popup, false);
  ui().OpenWindow("B", UILayer::Popup, false);
  // The recorder starts after the three opens and still gets the event, because the announcement
  // is held for a later frame and not raised inside OpenWindow.
  EventRecorder events({EventID::TopWindowUpdate});
  Frames(2);
  EXPECT_EQ(events.Of(EventID::TopWindowUpdate), (std::vector<std::string>{"B"}));

  events.events.clear();
  ui().CloseWindow("B");
  ui().CloseWindow("A");
  // No frame has run since the two closes, so nothing may have been sent yet.
  EXPECT_TRUE(events.events.empty());
  Frames(3);
  // A was uncovered for a moment between the two closes. It is not announced, because the top
  // window is looked up when the event goes out and not when the change happens.
  EXPECT_EQ(events.Of(EventID::TopWindowUpdate), (std::vector<std::string>{"Base"}));
}

TEST_F(WindowsTest, CloseAllVisitsRegistrationOrderAndTellsNoWindow) {
  Start();
  Probe("P1", "Plain");
  Probe("P2", "Plain");
  Probe("P3", "Plain");
  // The last argument decides whether CloseAllWindow(false) takes the window: P3 and P2 are opened
  // with true and go, P1 with false and stays.
  ui().OpenWindow("P3", UILayer::Popup, true);
  ui().OpenWindow("P1", UILayer::Popup, false);
  ui().OpenWindow("P2", UILayer::MainUI, true);
  Take();
  ui().CloseAllWindow(false);
  // P3 was opened first, but P2 was registered before it and so closes first. No "top" line
  // appears, although windows are being uncovered.
  EXPECT_EQ(Take(), (std::vector<std::string>{"P2:hide", "P2:close", "P3:hide", "P3:close"}));
  EXPECT_TRUE(ui().IsWindowOpen("P1"));

  ui().OpenWindow("P2", UILayer::Popup, true);
  // A window of the game, not a probe, so it leaves no lines in the log. It is checked by the open
  // count and the lookup at the end.
  ui().OpenWindow("MainWindow", UILayer::MainUI, false);
  Take();
  // With true the windows opened with false go as well, here P1 and MainWindow.
  ui().CloseAllWindow(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"P1:hide", "P1:close", "P2:hide", "P2:close"}));
  EXPECT_EQ(ui().GetOpenWindowCount(), 0);
  EXPECT_EQ(ui().GetWindow("MainWindow"), nullptr);
}

TEST_F(WindowsTest, BackKeyWaitsForTheOpenAnimation) {
  Start();
  Probe("A", "Bounce");
  ui().OpenWindow("A", UILayer::Popup, false);
  auto& input = InputManager::Singleton();
  input.onActionDown.Invoke(ControlAction::Back);
  // Ten frames are a sixth of a second, too short for the bounce to end. The 30 that follow bring
  // the total to 40, after which the open animation counts as complete.
  Frames(10);
  input.onActionDown.Invoke(ControlAction::Back);
  EXPECT_FALSE(ui().IsWindowOpenAnimationCmp("A"));
  Frames(30);
  ASSERT_TRUE(ui().IsWindowOpenAnimationCmp("A"));
  Take();
  input.onActionDown.Invoke(ControlAction::Pause);  // other controls do nothing here
  input.onActionDown.Invoke(ControlAction::Back);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A:back"}));
}

TEST_F(WindowsTest, SceneOperationsWaitForShownBlockingWindows) {
  Start();
  // With this flag set, CanOprScene answers false for as long as the window is shown.
  Probe("Blocker", "Plain", false, false, /*ingoreSceneOpr=*/true);
  EXPECT_TRUE(ui().CanOprScene());
  ui().OpenWindow("Blocker", UILayer::Popup, false);
  EXPECT_FALSE(ui().CanOprScene());
  ui().HideWindow("Blocker");
  // The blocker still exists after HideWindow, so the answer depends on windows being shown and
  // not on their being alive.
  EXPECT_TRUE(ui().CanOprScene());
}

TEST_F(WindowsTest, LanguageReachesLiveWindowsAndSetsTheTextDirection) {
  Start();
  Probe("A", "Plain");
  Probe("B", "Plain");
  ui().OpenWindow("A", UILayer::Popup, false);
  ui().OpenWindow("B", UILayer::Popup, false);
  ui().HideWindow("B");
  // A is closed, opened and closed again, so neither of its two instances may still be reached by
  // the language change below. B is only hidden and stays alive.
  ui().CloseWindow("A");
  ui().OpenWindow("A", UILayer::Popup, false);
  ui().CloseWindow("A");
  Take();
  ui().SetLanguage("arabic");
  EXPECT_EQ(Take(), (std::vector<std::string>{"B:lang arabic"}));  // hidden counts, closed does not
  EXPECT_TRUE(engine::ui::UIStage::Instance().rightToLeft());
  ui().SetLanguage("english");
  // The direction must be set on every change and not just switched on, or the stage would stay
  // right to left after Arabic.
  EXPECT_FALSE(engine::ui::UIStage::Instance().rightToLeft());
}

TEST_F(WindowsTest, SafeAreaSizesTheBars) {
  Start();
  auto* top = ui().uiRootCom->GetChild(UIManager::kTopSafeAreaBar);
  auto* bottom = ui().uiRootCom->GetChild(UIManager::kBottomSafeAreaBar);
  ASSERT_TRUE(top && bottom);
  EXPECT_EQ(top->height(), 0.0f);
  EXPECT_EQ(bottom->height(), 0.0f);
  // The screen is 960 high, so 960 - 40 - 880 leaves 40 at the other end. The bottom bar therefore
  // starts at 960 - 40 = 920.
  ui().SetSafeArea({0, 40, 540, 880});  // 40 px cut at the bottom of the screen rect, 40 at the top
  EXPECT_EQ(top->height(), 40.0f);
  EXPECT_EQ(top->y(), 0.0f);
  EXPECT_EQ(bottom->height(), 40.0f);
  EXPECT_EQ(bottom->y(), 920.0f);
  EXPECT_EQ(top->shader(), UIManager::kAlwaysOnTopShader);
}

// What windows show stays out from under the bars: the layers span the safe rectangle, and windows
// open before and after the insets are known fill it.
TEST_F(WindowsTest, WindowsFillTheSafeRectangle) {
  Start();
  Probe("A", "Plain");
  Probe("B", "Plain");
  BaseWindow* before = ui().OpenWindow("A", UILayer::Popup, false);
  // The insets differ on purpose, so that mixing up top and bottom would show: the pane has to
  // start at 40, and 960 - 40 - 860 = 60 remains below it.
  ui().SetSafeArea({0, 40, 540, 860});  // 40 cut at the top of the screen, 60 at the bottom
  BaseWindow* after = ui().OpenWindow("B", UILayer::MainUI, false);
  // One window has to be resized by the new insets, the other has to pick them up as it opens.
  for (BaseWindow* window : {before, after}) {
    ASSERT_NE(window, nullptr);
    const engine::ui::UIComponent* pane = window->contentPane();
    EXPECT_EQ(pane->LocalToGlobal({0, 0}), engine::Vector2(0, 40)) << window->name();
    EXPECT_EQ(pane->size(), engine::Vector2(540, 860)) << window->name();
  }
  // The full rectangle must undo the insets again, so the layers cannot merely shrink from their
  // last size.
  ui().SetSafeArea({0, 0, 540, 960});
  EXPECT_EQ(after->contentPane()->LocalToGlobal({0, 0}), engine::Vector2(0, 0));
  EXPECT_EQ(after->contentPane()->size(), engine::Vector2(540, 960));
}

TEST_F(WindowsTest, PathsLeadFromWindowsToObjectsAndBack) {
  Start();
  Probe("A", "Plain");
  auto* window = ui().OpenWindow("A", UILayer::Popup, false);
  ASSERT_NE(window, nullptr);
  auto* list = window->contentPane()->GetChildAs<engine::ui::UIList>("list");
  ASSERT_NE(list, nullptr);
  // Two cells are added so that "@1" below can only mean the second: list children are addressed
  // by index from 0.
  list->AddChild(ui().CreateObject("Main", "Cell"));
  list->AddChild(ui().CreateObject("Main", "Cell"));
  auto* cell = static_cast<engine::ui::UIComponent*>(list->GetChildAt(1));
  auto* loader = cell->GetChildAs<engine::ui::UILoader>("icon");
  ASSERT_NE(loader, nullptr);
  // The icon's url names the component Badge, which the loader then holds as its content. The path
  // steps from "icon" straight to "dot", without a segment for that component.
  ASSERT_NE(loader->component(), nullptr);
  auto* dot = loader->component()->GetChild("dot");

  EXPECT_EQ(ui().GetUIObjPath(dot), "A/list/@1/icon/dot");
  EXPECT_EQ(ui().GetUIObjectByPath("A/list/@1/icon/dot"), dot);
  EXPECT_EQ(ui().GetWindowChildByPath("A/list/@1/icon/dot"), dot);
  // A window has no path of its own, so it gives the same empty string as a null object.
  EXPECT_EQ(ui().GetUIObjPath(window), "");
  EXPECT_EQ(ui().GetUIObjPath(nullptr), "");
  // An empty path means the window's content itself, where "Plain" keeps its "page" controller.
  // The next line fails because the button "ok" has no child "none".
  EXPECT_NE(ui().GetWindowController("A", "", "page"), nullptr);
  EXPECT_EQ(ui().GetWindowController("A", "ok/none", "page"), nullptr);

  struct Case {
    const char* path;
    const char* expected;
  };
  // Three ways for a path to fail, each with its own message: going below a text, which has no
  // children, naming a child that does not exist, and giving an index that is not a number.
  const Case cases[] = {{"A/label/x", "ret 不是组件或者loader,win name:A,:A/label/x  x"},
                        {"A/nothing", "不能找到ui对象,win name:A,:A/nothing  nothing"},
                        {"A/list/@x", "get win path error,A/list/@x @x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::LogCapture log;
    EXPECT_EQ(ui().GetUIObjectByPath(c.path), nullptr);
    EXPECT_TRUE(log.Contains(c.expected));
  }
  engine::LogCapture log;
  EXPECT_EQ(ui().GetWindowChildByPath("Gone/x"), nullptr);
  EXPECT_TRUE(log.Contains("win is null"));
  // The list holds two cells, so index 9 is well formed but out of range. The lookup must log it
  // and return null.
  EXPECT_EQ(ui().GetWindowChildByPath("A/list/@9"), nullptr);
  EXPECT_TRUE(log.Contains("2 tempobj is null @9 2"));
}

TEST_F(WindowsTest, PackagesOfClosedWindowsCanBeUnloaded) {
  Start();
  ui().OpenWindow("SceneEditorWindow", UILayer::Popup, false);
  EXPECT_TRUE(ui().IsPackageLoaded("Editor"));  // loaded on demand
  ASSERT_NE(ui().GetWindow("SceneEditorWindow")->contentPane(), nullptr);
  // The request is refused while the window is open, since its content comes from this package.
  // After CloseWindow the same call succeeds.
  ui().TryUnloadPackageWithWinName("SceneEditorWindow");
  EXPECT_TRUE(ui().IsPackageLoaded("Editor"));  // still live
  ui().CloseWindow("SceneEditorWindow");
  ui().TryUnloadPackageWithWinName("SceneEditorWindow");
  EXPECT_FALSE(ui().IsPackageLoaded("Editor"));

  // No window of Main is open in this test, so the permanent mark is what the last check relies on
  // to keep the package.
  ui().SetPermanentPackage("Main");
  ui().TryUnloadPackageWithWinName("TipsWindow");
  EXPECT_TRUE(ui().IsPackageLoaded("Main"));
}

TEST_F(WindowsTest, ExternalImagesGoThroughTheLoadFunction) {
  Start();
  // The cast checks that the object factory hands out the game's own loader class, so loaders
  // built from package data get external images too.
  auto loader = std::dynamic_pointer_cast<UIManagerLoader>(
      engine::ui::UIObjectFactory::NewObject(engine::ui::ObjectKind::Loader));
  ASSERT_NE(loader, nullptr);
  loader->SetUrl("https://example.org/a.png");  // no load function: nothing happens
  EXPECT_EQ(loader->texture(), nullptr);
  EXPECT_FALSE(loader->failed());

  // Successful loads are parked here, so the test decides when an image arrives and can change the
  // url in between. A failing url is answered at once, inside SetUrl.
  std::vector<std::function<void()>> pending;
  auto texture = std::make_shared<ExternalTexture>();
  ui().SetLoaderExtensionLoadFunc([&](const std::string& url, auto onSuccess, auto onFail) {
    if (url.ends_with("bad.png")) {
      onFail("404");
    } else {
      pending.push_back([onSuccess, texture] { onSuccess(texture); });
    }
  });
  loader->SetUrl("https://example.org/b.png");
  loader->SetUrl("");  // cleared while the image is on its way
  // Delivers the image after the url has been cleared. The loader has to notice that it no longer
  // wants this result and drop it.
  pending.back()();
  EXPECT_EQ(loader->texture(), nullptr);

  loader->SetUrl("https://example.org/c.png");
  pending.back()();
  EXPECT_EQ(loader->texture(), texture);
  loader->SetUrl("");
  // The same texture object served b.png and c.png, so a reference kept for the dropped result
  // would also leave this count above 0.
  EXPECT_EQ(texture->refCount, 0);  // released once

  engine::LogCapture log;
  loader->SetUrl("https://example.org/bad.png");
  EXPECT_TRUE(log.Contains("load https://example.org/bad.png failed: 404"));
  EXPECT_TRUE(loader->failed());
}

TEST_F(WindowsTest, WindowsFollowTheScreenSize) {
  Start();
  Probe("A", "Plain");
  BaseWindow* window = ui().OpenWindow("A", UILayer::Popup, false);
  // The window is already open, and no frame runs before the checks, so the new size has to pass
  // from the root through the layer to the content within this call.
  engine::ui::UIStage::Instance().SetScreenSize(600, 1000);
  EXPECT_EQ(ui().uiRootCom->size(), engine::Vector2(600, 1000));
  EXPECT_EQ(ui().GetLayerRoot(UILayer::Popup)->size(), engine::Vector2(600, 1000));
  EXPECT_EQ(window->contentPane()->size(), engine::Vector2(600, 1000));
  EXPECT_EQ(window->contentPane()->position(), engine::Vector2(0, 0)) << "still covers the screen";
}

}  // namespace
}  // namespace game::testing
