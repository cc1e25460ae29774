// The web view: margins from a UI element and their arithmetic, detaching, disposing twice, the
// hooks, the system-browser fallback, and the helper protocol against a stand-in helper.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/net/UWebView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/WebViewProcess.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIStage.h"
#include "support/TestHttpServer.h"

namespace game::testing {
namespace {

// A native view that records what it is told; the test fires its callbacks.
struct FakeState {
  // The counts live outside the view so that a test can still read them after the view is
  // destroyed.
  int created = 0, destroyed = 0;
  std::vector<std::string> loads;
  std::vector<engine::WebViewMargins> margins;
  // Filled by the factory, so a test can play the native side, even after the view is gone.
  engine::WebViewCallbacks callbacks;
  // In percent; the page's GetProgress turns 45 into 0.45.
  int progress = 0;
  bool back = false;
  int backs = 0;
};

class FakeView : public engine::NativeWebView {
 public:
  explicit FakeView(FakeState& s) : s_(s) { ++s_.created; }
  ~FakeView() override { ++s_.destroyed; }
  void Load(const std::string& url) override { s_.loads.push_back(url); }
  int Progress() const override { return s_.progress; }
  bool CanGoBack() const override { return s_.back; }
  bool CanGoForward() const override { return false; }
  void GoBack() override { ++s_.backs; }
  void GoForward() override {}
  void SetMargins(const engine::WebViewMargins& m) override { s_.margins.push_back(m); }
  void SetVisibility(bool) override {}

 private:
  // Belongs to the fixture and must outlive each view, whose destructor still writes to it.
  FakeState& s_;
};

// Turns the protected hooks into lines of heard, in the order they are called.
class Page : public UWebView {
 public:
  using UWebView::UWebView;
  std::vector<std::string> heard;
  bool disposeOnLoad = false;

 protected:
  void OnStart(const std::string& m) override { heard.push_back("start " + m); }
  void OnLoaded(const std::string& m) override {
    heard.push_back("loaded " + m);
    // Disposes from within a hook, so the view is destroyed while the call that reported the load
    // is still running.
    if (disposeOnLoad) Dispose();
  }
  void OnError(const std::string& m) override { heard.push_back("error " + m); }
  void OnCall(const std::string& m) override { heard.push_back("call " + m); }
};

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::ui::UIStage::ResetForTests();
    engine::NativeWebView::SetFactory(
        [this](const engine::WebViewOptions&, engine::WebViewCallbacks callbacks) {
          // A second view would overwrite these callbacks, so a test can drive only the page made
          // last.
          state.callbacks = std::move(callbacks);
          return std::make_unique<FakeView>(state);
        });
  }
  void TearDown() override {
    // The factory captures this fixture and a link handler may capture a test's locals, so both
    // are removed before those go away.
    engine::NativeWebView::SetFactory(nullptr);
    engine::LinkOpener::SetHandler(nullptr);
    engine::Engine::Reset();
    engine::ui::UIStage::ResetForTests();
  }
  static void Frame() { engine::Engine::RunFrame(1.0f / 60.0f); }

  FakeState state;
};

TEST_F(WebViewTest, MarginsFollowTheElementUntilFixedOnesAreSet) {
  auto& stage = engine::ui::UIStage::Instance();
  stage.SetScreenSize(1080, 1920);
  stage.SetContentScale(2);  // the canvas is 540 x 960 units of 2 pixels
  auto panel = std::make_shared<engine::ui::UIComponent>();
  panel->SetXY(10, 20);
  panel->SetSize(400, 600);
  stage.root().AddChild(panel);
  auto frame = std::make_shared<engine::ui::UIGraph>();
  frame->SetXY(90.3f, 180.6f);
  frame->SetSize(200, 100);
  panel->AddChild(frame);

  Page page;
  // Margins are left, top, right and bottom distances from the screen edges. Left is 100.3 * 2 =
  // 200.6, so 201; top is 401.2, so 401; right is 1080 - 600.6 = 479.4, so 479; bottom is 1920 -
  // 601.2 = 1318.8, so 1319.
  page.SetMargins(frame.get());
  // Top left (100.3, 200.6) and bottom right (300.3, 300.6) units, in pixels and to the nearest one.
  EXPECT_EQ(page.margins(), (engine::WebViewMargins{201, 401, 479, 1319}));
  EXPECT_EQ(state.margins.back(), page.margins());
  // Moving the element is enough, with no new SetMargins call. It now starts at the panel's own
  // (10, 20), so right is 1080 - 210 * 2 = 660 and bottom is 1920 - 120 * 2 = 1680.
  frame->SetXY(0, 0);
  EXPECT_EQ(page.margins(), (engine::WebViewMargins{20, 40, 660, 1680}));
  // The right edge lies at (10 + 540) * 2 = 1100 pixels, 20 past the screen, and the margin goes
  // negative instead of being clamped.
  frame->SetSize(540, 940);
  EXPECT_EQ(page.margins(), (engine::WebViewMargins{20, 40, -20, 0}));

  // Fixed margins end the link to the element, so the move and resize that follow change nothing.
  page.SetMargins(1, 2, 3, 4);
  frame->SetXY(50, 50);
  frame->SetSize(10, 10);
  EXPECT_EQ(page.margins(), (engine::WebViewMargins{1, 2, 3, 4}));
  EXPECT_EQ(state.margins.back(), page.margins());

  // A new element replaces the old one; null detaches and leaves the margins as they are.
  page.SetMargins(frame.get());
  page.SetMargins(nullptr);
  const auto held = page.margins();
  frame->SetXY(70, 70);
  EXPECT_EQ(page.margins(), held);
}

TEST_F(WebViewTest, DisposeDestroysTheViewOnceAndSilencesIt) {
  Page page("RoadbrawlTest/1");
  EXPECT_EQ(state.created, 1);
  // A new page sends its view zero margins without being asked.
  EXPECT_EQ(state.margins.back(), (engine::WebViewMargins{0, 0, 0, 0}));
  page.Load("https://example.org/");
  state.progress = 45;
  state.back = true;
  EXPECT_FLOAT_EQ(page.GetProgress(), 0.45f);
  page.GoBack();
  EXPECT_EQ(state.backs, 1);
  ASSERT_NE(engine::GameObject::Find("WebView"), nullptr);

  page.Dispose();
  EXPECT_EQ(state.destroyed, 1);
  page.Dispose();
  EXPECT_EQ(state.destroyed, 1);
  // The object is looked for only after a frame has run, not straight after Dispose.
  Frame();
  EXPECT_EQ(engine::GameObject::Find("WebView"), nullptr);
  // The fake state still holds 45 and a true back flag, so these answers come from the page itself
  // and not from the view.
  EXPECT_FLOAT_EQ(page.GetProgress(), 0.0f);
  EXPECT_FALSE(page.CanGoBack());
  page.GoBack();
  page.Load("https://example.org/later");
  // Only the load made before Dispose reached the view; the later one was dropped.
  EXPECT_EQ(state.loads.size(), 1u);
  EXPECT_EQ(state.backs, 1);
}

// Leaving the scope is the only thing that ends this page, so its destructor must do the
// disposing.
TEST_F(WebViewTest, TheEndOfTheObjectDisposesTheView) {
  { Page page(true); }
  EXPECT_EQ(state.destroyed, 1);
}

TEST_F(WebViewTest, TheHelperProtocolReachesTheCallbacks) {
  const std::string stub = std::string(ROADBRAWL_SOURCE_DIR) + "/tests/support/webview_stub.py";
  std::vector<std::string> heard;
  engine::WebViewCallbacks callbacks;
  callbacks.onStarted = [&](const std::string& m) { heard.push_back("start " + m); };
  callbacks.onLoaded = [&](const std::string& m) { heard.push_back("loaded " + m); };
  callbacks.onError = [&](const std::string& m) { heard.push_back("error " + m); };
  callbacks.onCall = [&](const std::string& m) { heard.push_back("call " + m); };
  // Goes through env to find python3 on the path, so the stub script needs no execute permission.
  auto view = engine::WebViewProcess::StartProgram("/usr/bin/env", {"python3", stub}, callbacks);
  ASSERT_TRUE(view);
  view->Load("https://a.example/call");
  view->Load("https://a.example/broken");
  view->Load("file:///etc/passwd");
  ASSERT_TRUE(testsupport::FramesUntil([&] {
    view->Pump();
    return heard.size() >= 6;
  }));
  // The file address was asked for last but its error comes first, since it is refused without
  // waiting for the helper's news about the other two.
  const std::vector<std::string> expected = {"error only http and https pages are shown: file:///etc/passwd",
                                             "start https://a.example/call",
                                             "loaded https://a.example/call",
                                             "call hello from the page",
                                             "start https://a.example/broken",
                                             "error 404 https://a.example/broken"};
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(view->CanGoBack());
  EXPECT_EQ(view->Progress(), 0);  // the broken page started and never loaded
  view->GoBack();
  // The history flags follow from what the helper reports, so going back shows only after more
  // pumping.
  ASSERT_TRUE(testsupport::FramesUntil([&] {
    view->Pump();
    return view->CanGoForward();
  }));
  // Two pages were opened, so one step back reaches the first.
  EXPECT_FALSE(view->CanGoBack());
}

TEST_F(WebViewTest, AHookMayDisposeItsView) {
  Page page;
  page.disposeOnLoad = true;
  state.callbacks.onStarted("https://a.example/");
  state.callbacks.onLoaded("https://a.example/");
  // The callback can still be called after Dispose, but the page no longer passes it to its hook.
  state.callbacks.onCall("too late");
  EXPECT_EQ(page.heard, (std::vector<std::string>{"start https://a.example/", "loaded https://a.example/"}));
  EXPECT_TRUE(page.disposed());
}

TEST_F(WebViewTest, WithoutAnEmbeddedViewPagesGoToTheSystemBrowser) {
  engine::NativeWebView::SetFactory(nullptr);  // headless: no game window, so no helper
  std::vector<std::string> opened;
  engine::LinkOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
  Page page;
  page.Load("https://example.org/help");
  page.Load("javascript:alert(1)");
  Frame();
  // Only the web address reaches the handler; the script address is turned into an error and never
  // opened.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
  // A page handed to the browser is reported as started, with no loaded line after it.
  EXPECT_EQ(page.heard, (std::vector<std::string>{"start https://example.org/help",
                                                  "error cannot open javascript:alert(1)"}));
}

}  // namespace
}  // namespace game::testing
