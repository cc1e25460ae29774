// The desktop web view's helper program for real: WebKitGTK showing pages of the local test server
// on the display (the virtual one in CI). Skips where there is no display or no helper was built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/WebViewProcess.h"
#include "support/TestDir.h"
#include "support/TestHttpServer.h"

namespace engine {
namespace {

// Starts the built helper program and loads three pages in turn: one that posts a message from its
// script, one that answers 404, and one with an untrusted certificate. The callbacks append lines
// to heard, but only while Pump is called, so each wait pumps once per frame. The lines are never
// cleared, so each check looks for text that contains its own page's address or message.
TEST(WebViewHelper, ShowsPagesAndPassesTheirNewsOn) {
  const std::filesystem::path helper = std::filesystem::path(ROADBRAWL_BINARY_DIR) / "roadbrawl-webview";
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  if (!std::filesystem::exists(helper)) GTEST_SKIP() << "the helper was not built (no WebKitGTK)";
  Engine::Reset();
  const auto dir = testsupport::FreshTestDir("webview");
  // The file is served by the server below from the same directory; the temporary stream closes it
  // before the server starts.
  std::ofstream(dir / "page.html")
      << "<html><body>hi<script>window.webkit.messageHandlers.roadbrawl.postMessage('hello from js')</script>"
         "</body></html>";
  testsupport::TestHttpServer server(dir, dir);
  ASSERT_TRUE(server.ready());

  std::vector<std::string> heard;
  WebViewCallbacks callbacks;
  callbacks.onStarted = [&](const std::string& m) { heard.push_back("start " + m); };
  callbacks.onLoaded = [&](const std::string& m) { heard.push_back("loaded " + m); };
  callbacks.onError = [&](const std::string& m) { heard.push_back("error " + m); };
  callbacks.onCall = [&](const std::string& m) { heard.push_back("call " + m); };
  auto view = WebViewProcess::StartProgram(helper.string(), {}, callbacks);
  ASSERT_TRUE(view);
  view->SetVisibility(true);
  const std::string page = server.Http("/file?name=page.html");
  view->Load(page);
  auto heardLine = [&](const std::string& line) {
    // The limit is 30 seconds, as a real browser process has to start and render.
    return testsupport::FramesUntil(
        [&] {
          view->Pump();
          return std::find(heard.begin(), heard.end(), line) != heard.end();
        },
        30.0);
  };
  EXPECT_TRUE(heardLine("loaded " + page));
  // No further waiting is needed: the start and the script's message come before the page counts
  // as loaded.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "start " + page), heard.end());
  EXPECT_NE(std::find(heard.begin(), heard.end(), "call hello from js"), heard.end());
  EXPECT_EQ(view->Progress(), 100);

  const std::string missing = server.Http("/status?code=404");
  view->Load(missing);
  // An HTTP error page is still a page, so it is reported both as an error and as loaded, and it
  // enters the history.
  EXPECT_TRUE(heardLine("error HTTP 404: " + missing));
  EXPECT_TRUE(heardLine("loaded " + missing));
  EXPECT_TRUE(view->CanGoBack());

  const std::string untrusted = server.Untrusted("/text");
  view->Load(untrusted);
  // The wording of a certificate error is not fixed here, so any error line that names the address
  // will do.
  EXPECT_TRUE(testsupport::FramesUntil(
      [&] {
        view->Pump();
        return std::any_of(heard.begin(), heard.end(), [&](const std::string& l) {
          return l.rfind("error ", 0) == 0 && l.find(untrusted) != std::string::npos;
        });
      },
      30.0))
      << "a page with a certificate nobody vouches for must fail to load";
  view.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
