// Single requests against the local test server: bodies both ways, progress, and every way a
// request can fail ending in exactly one error callback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "platform/core/Log.h"
#include "platform/res/Texture2D.h"

namespace game::testing {
namespace {

TEST_F(NetTest, GetCompletesOnALaterFrameWithTheBody) {
  Calls calls;
  // The frame number is taken before sending, so that completion can be shown to fall on a
  // strictly later frame. Callers may rely on no callback running inside Get itself.
  const int sentFrame = engine::Time::frameCount();
  const int64_t id =
      HttpHelper::Get(server->Http("/text"), calls.Process(), calls.Complete(), calls.Error(), 10);
  EXPECT_GT(id, 0);
  EXPECT_FALSE(calls.finished());
  Finish(calls);
  EXPECT_EQ(calls.completes, 1);
  EXPECT_TRUE(calls.errors.empty());
  EXPECT_EQ(calls.body, "hello");
  EXPECT_GT(calls.completeFrame, sentFrame);
  // The request must be gone from the active count once it has completed, otherwise finished
  // requests would pile up.
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 0u);
}

TEST_F(NetTest, CallbacksThatAreNotGivenAreSkipped) {
  HttpHelper::Get(server->Http("/text"), nullptr, nullptr, nullptr, 10);
  // The first request takes the path of a missing completion callback, and this one takes the path
  // of a missing error callback. With nothing to call back, the active count reaching zero is the
  // only sign that both have ended.
  HttpHelper::Get(server->Http("/status?code=500"), nullptr, nullptr, nullptr, 10);
  EXPECT_TRUE(testsupport::FramesUntil([] { return engine::WebRequest::ActiveCount() == 0; }));
}

TEST_F(NetTest, PostsArriveAsSent) {
  Calls text, form;
  // A body given as text goes out untouched: its plus sign and ampersand are not encoded again,
  // although the content type is that of a form.
  HttpHelper::Post(server->Http("/echo"), "a=1&b=two+words", nullptr, text.Complete(), text.Error(), 10);
  engine::WebForm fields;
  // Form fields are encoded in the order they were added. The ë becomes its two UTF-8 bytes
  // %C3%AB, a space becomes +, and a literal & or + becomes %26 or %2B, so the separators stay
  // unambiguous. An empty value still sends its name.
  fields.AddField("name", "Zoë & co");
  fields.AddField("sum", "1+1=2");
  fields.AddField("empty", "");
  HttpHelper::Post(server->Http("/echo"), fields, nullptr, form.Complete(), form.Error(), 10);
  Finish(text);
  Finish(form);
  ASSERT_EQ(text.completes, 1);
  ASSERT_EQ(form.completes, 1);
  const auto sentText = nlohmann::json::parse(text.body);
  EXPECT_EQ(sentText["body"], "a=1&b=two+words");
  EXPECT_EQ(sentText["contentType"], "application/x-www-form-urlencoded");
  EXPECT_EQ(nlohmann::json::parse(form.body)["body"], "name=Zo%C3%AB+%26+co&sum=1%2B1%3D2&empty=");
}

TEST_F(NetTest, ProgressRisesFrameByFrameBelowOne) {
  Calls calls;
  // Sending the body in eight delayed chunks spreads the transfer over several frames, so progress
  // can be sampled midway.
  HttpHelper::Get(server->Http("/bytes?n=400000&chunks=8&delay=60"), calls.Process(), calls.Complete(),
                  calls.Error(), 20);
  Finish(calls);
  ASSERT_EQ(calls.completes, 1);
  EXPECT_EQ(calls.body.size(), 400000u);
  ASSERT_FALSE(calls.progress.empty());
  // A run of zeros would pass the range and order checks, so at least one value strictly between 0
  // and 1 is also required. The value 1 is never reported as progress; completion takes its place.
  bool between = false;
  for (std::size_t i = 0; i < calls.progress.size(); ++i) {
    EXPECT_GE(calls.progress[i], 0.0f);
    EXPECT_LT(calls.progress[i], 1.0f);
    if (i > 0) EXPECT_GE(calls.progress[i], calls.progress[i - 1]);
    between = between || (calls.progress[i] > 0.0f && calls.progress[i] < 1.0f);
  }
  EXPECT_TRUE(between) << "no progress between 0 and 1 was reported";
}

TEST_F(NetTest, HttpsWithTheTrustedAuthorityAndRedirectsWithinTheLimit) {
  Calls secure, redirected;
  HttpHelper::Get(server->Https("/text"), nullptr, secure.Complete(), secure.Error(), 10);
  // The encoded target decodes to /redirect?to=/text, so the client follows two redirects in a row
  // before it reaches the text.
  HttpHelper::Get(server->Http("/redirect?to=/redirect%3Fto%3D/text"), nullptr, redirected.Complete(),
                  redirected.Error(), 10);
  Finish(secure);
  Finish(redirected);
  EXPECT_EQ(secure.body, "hello") << (secure.errors.empty() ? "" : secure.errors[0]);
  EXPECT_EQ(redirected.body, "hello");
}

// Each of these ends in one onError with a telling text, never in onCmp.
TEST_F(NetTest, FailuresReachOnErrorOnce) {
  // The silent port is held by this object, so it has to outlive the loop that connects to it.
  testsupport::SilentPort silent;
  const std::string silentUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
  const std::string closedUrl = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/";
  struct Case {
    std::string name, url;
    float timeout;
    std::string errorHas;
  };
  // The timeouts separate the causes. The silent cases get half a second so that they end by
  // timeout, while the closed port gets 100 so that its error can only come from the refused
  // connection. The two oversized bodies differ in whether a length is announced, so the limit
  // must also hold for bytes counted on arrival.
  const Case cases[] = {
      {"silent port", silentUrl, 0.5f, "Timeout"},
      {"silent server", server->Http("/silent"), 0.5f, "Timeout"},
      {"unreachable port", closedUrl, 100.0f, "connect"},
      {"untrusted certificate", server->Untrusted("/text"), 10.0f, "certificate"},
      {"certificate of another host", server->WrongHost("/text"), 10.0f, "SSL"},
      {"redirect loop", server->Http("/loop"), 10.0f, "redirect"},
      {"declared body above the cap", server->Http("/bytes?n=2000000"), 10.0f, "larger than 1048576 bytes"},
      {"chunked body above the cap", server->Http("/chunked?n=2000000"), 10.0f, "larger than 1048576 bytes"},
      {"garbage instead of headers", server->Http("/garbage"), 10.0f, ""},
      {"garbage header lines", server->Http("/badheaders"), 10.0f, ""},
      {"closed mid-body", server->Http("/short?n=1000&sent=100"), 10.0f, "transfer closed"},
      {"error status", server->Http("/status?code=404"), 10.0f, "HTTP 404 Not Found"},
      {"not a web address", "file:///etc/passwd", 10.0f, "only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls calls;
    HttpHelper::Get(c.url, calls.Process(), calls.Complete(), calls.Error(), c.timeout);
    Finish(calls);
    EXPECT_EQ(calls.completes, 0);
    // This stops the test on a wrong count, because the next line reads the first error and would
    // index an empty vector.
    ASSERT_EQ(calls.errors.size(), 1u);
    EXPECT_NE(calls.errors[0].find(c.errorHas), std::string::npos) << calls.errors[0];
  }
}

TEST_F(NetTest, RemovingTheTaskCancelsTheRequestSilently) {
  Calls calls;
  const int64_t id =
      HttpHelper::Get(server->Http("/silent"), calls.Process(), calls.Complete(), calls.Error(), 30);
  // One frame is run first so that the request is really active when it is removed.
  engine::Engine::RunFrame(1.0f / 60.0f);
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 1u);
  // The id returned by Get is the coroutine's id, so removing that coroutine is how a caller
  // cancels. Neither callback may run afterwards.
  CoroutineManager::Singleton().RemoveCoroutine(id);
  EXPECT_TRUE(testsupport::FramesUntil([] { return engine::WebRequest::ActiveCount() == 0; }, 5.0));
  EXPECT_FALSE(calls.finished());
}

TEST_F(NetTest, DownloadFileReplacesTheFileOnlyWhenTheWholeBodyArrived) {
  struct Case {
    std::string name, route;
    bool replaced;
  };
  const Case cases[] = {
      {"whole body", "/bytes?n=5000", true},
      {"closed mid-body", "/short?n=5000&sent=1000", false},
      {"error status", "/status?code=503", false},
      {"empty body", "/bytes?n=0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old file is written again for each case, since the successful case replaces it.
    WriteData("level.bin", "old contents");
    Calls calls;
    HttpHelper::DownloadFile(server->Http(c.route), "level.bin", nullptr, calls.Complete(), calls.Error(),
                             10);
    Finish(calls);
    const std::string now = ReadData("level.bin");
    if (c.replaced) {
      EXPECT_EQ(calls.completes, 1);
      EXPECT_EQ(now.size(), 5000u);
    } else {
      EXPECT_EQ(now, "old contents");
    }
    // No temporary file is left behind either way.
    int files = 0;
    // Only level.bin may remain in the directory. A leftover partial download would raise the
    // count to 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data)) ++files;
    EXPECT_EQ(files, 1);
  }
}

TEST_F(NetTest, DownloadFileStaysInsideTheDataDirectory) {
  // An absolute path is allowed as long as it lies under the data directory. The test creates no
  // sub directory, so the download has to make it.
  const std::string inside = (data / "sub" / "a.bin").string();
  const std::string outside = (dir / "escaped.bin").string();
  struct Case {
    std::string path;
    bool allowed;
  };
  // The path sub/../../x starts inside and then climbs out: the first step up returns to the data
  // directory and the second leaves it. Checking only the beginning of a path would let it
  // through.
  const Case cases[] = {
      {inside, true},   {"sub/b.bin", true},    {"../escaped.bin", false},
      {outside, false}, {"sub/../../x", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Calls calls;
    const int frame = engine::Time::frameCount();
    HttpHelper::DownloadFile(server->Http("/text"), c.path, nullptr, calls.Complete(), calls.Error(), 10);
    EXPECT_FALSE(calls.finished());  // even a refusal comes on a later frame
    Finish(calls);
    EXPECT_GT(calls.completeFrame < 0 ? frame + 1 : calls.completeFrame, frame);
    EXPECT_EQ(calls.completes, c.allowed ? 1 : 0);
    EXPECT_EQ(calls.errors.size(), c.allowed ? 0u : 1u);
  }
  EXPECT_EQ(ReadData("sub/a.bin"), "hello");
  EXPECT_FALSE(std::filesystem::exists(dir / "escaped.bin"));
}

TEST_F(NetTest, DownloadTextureDecodesOrLogsTheError) {
  const std::filesystem::path png =
      std::filesystem::path(ROADBRAWL_CONTENT_DIR) / "res" / "Textures" / "Curve";
  std::filesystem::path any;
  for (const auto& entry : std::filesystem::directory_iterator(png)) {
    if (entry.path().extension() == ".png") any = entry.path();
  }
  ASSERT_FALSE(any.empty());
  // The picture is copied into the data directory so that the file route can serve it by its bare
  // name.
  std::filesystem::copy_file(any, data / "picture.png");
  std::shared_ptr<engine::Texture2D> texture;
  std::vector<std::string> errors;
  HttpHelper::DownloadTexture(
      server->Http("/file?name=picture.png"),
      [&](std::shared_ptr<engine::Texture2D> t) { texture = std::move(t); },
      [&](const std::string& e) { errors.push_back(e); }, 10);
  // Waiting for either outcome lets a failed decode end the wait at once, and the next check then
  // reports it.
  ASSERT_TRUE(testsupport::FramesUntil([&] { return texture || !errors.empty(); }));
  ASSERT_TRUE(texture);
  EXPECT_GT(texture->width(), 0);

  engine::LogCapture log;
  // The text route answers successfully, but its body is not an image, so the failure comes from
  // decoding. It must reach both the callback and the log.
  HttpHelper::DownloadTexture(
      server->Http("/text"), nullptr, [&](const std::string& e) { errors.push_back(e); }, 10);
  ASSERT_TRUE(testsupport::FramesUntil([&] { return !errors.empty(); }));
  // The error list is shared with the first download, so a count of 1 also shows that the good
  // picture reported none.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(log.Errors().empty());
}

}  // namespace
}  // namespace game::testing
