// The protocol queue: one session at a time in request order, kills, the responser's veto and a
// missing converter, against the local test server's echo route.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "game/net/HttpManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game::testing {
namespace {

// Drives HttpManager's static queue with real requests to the local server. Post queues a numbered
// package, the converter turns it into the request body, the echo route sends that body back, and
// Answer extracts it so that a callback can add one line to done. Because the queue and its
// settings are static, the fixture calls ResetStatics around each test. Requests advance as frames
// run, so a test queues first and then steps frames until its condition holds.
class Answer : public HttpRevPackage {
 public:
  // The echo reply carries the request body as a string under "body"; an object without that
  // member gives an empty string.
  void SerializeFromJson(const nlohmann::json& document) override { echoed = document.value("body", ""); }
  using HttpRevPackage::SerializeFromJson;
  std::string echoed;
};

class Numbered : public HttpSendPackage {
 public:
  explicit Numbered(int n, std::string api = "/echo") : n(n), api(std::move(api)) {}
  std::string MessageAPI() const override { return api; }
  nlohmann::json ToJson() const override { return {{"n", n}}; }
  // The package keeps its own reference to the answer and hands out the same object on each call.
  std::shared_ptr<HttpRevPackage> RelevantRevPackage() override { return answer; }
  int n;
  std::string api;
  std::shared_ptr<Answer> answer = std::make_shared<Answer>();
};

class JsonConvertor : public IHttpDataConvertor {
 public:
  std::string ConvertSendNetDataToBytes(HttpSendPackage& package, const HttpHeaderMap&) override {
    // Counts the sessions that got as far as building a request, which is how the kill test tells
    // that the second one never did.
    ++sent;
    return package.ToJson().dump();
  }
  std::shared_ptr<HttpRevPackage> FillRevNetData(std::shared_ptr<HttpRevPackage> rev, std::string_view text,
                                                 const engine::HttpHeaders&) override {
    // A null rev is handed back as it is, without reading the text.
    if (rev) rev->SerializeFromJson(text);
    return rev;
  }
  int sent = 0;
};

class Veto : public IHttpResponser {
 public:
  HttpResponseResult OnNotifyBeforePost(HttpSendPackage& p) override {
    return p.MessageAPI() == "/vetoed" ? HttpResponseResult::BREAK : HttpResponseResult::CONTINUE;
  }
  HttpResponseResult OnNotifyResponseSucceed(HttpSession&) override { return HttpResponseResult::CONTINUE; }
  HttpResponseResult OnNotifyResponseFailed(const std::string&, HttpSendPackage&) override {
    return HttpResponseResult::CONTINUE;
  }
};

class HttpManagerTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // The base set-up has to come first, since the host address is taken from the server it
    // starts.
    HttpManager::ResetStatics();
    HttpManager::HTTP_HOST_IP = server->Http("");
    HttpManager::DataConvertor = convertor;
  }
  void TearDown() override {
    // The statics are dropped while the engine and the server they were used with still exist.
    HttpManager::ResetStatics();
    NetTest::TearDown();
  }

  // Posts package `n`, noting its answer (or failure) in `done`.
  void Post(std::shared_ptr<Numbered> package) {
    const int n = package->n;
    HttpManager::POST(
        package,
        [this, n](std::shared_ptr<HttpRevPackage> rev) {
          // The cast holds because RelevantRevPackage hands out an Answer and the converter
          // returns the object it was given.
          done.push_back(std::to_string(n) + ":" + static_cast<Answer&>(*rev).echoed);
        },
        [this, n](const std::string& e) { done.push_back(std::to_string(n) + " failed: " + e); });
  }

  std::shared_ptr<JsonConvertor> convertor = std::make_shared<JsonConvertor>();
  std::vector<std::string> done;
};

// The middle request ends in a 404, so the third one also shows that a failure lets the queue move
// on.
TEST_F(HttpManagerTest, SessionsGoOneAtATimeInRequestOrder) {
  Post(std::make_shared<Numbered>(1));
  Post(std::make_shared<Numbered>(2, "/missing"));
  Post(std::make_shared<Numbered>(3));
  ASSERT_NE(engine::GameObject::Find("_kivo_http_request"), nullptr);
  bool overlapped = false;
  ASSERT_TRUE(testsupport::FramesUntil([&] {
    int running = 0;
    // Any state but Waiting counts as running, so a finished session that is still listed counts
    // too.
    for (auto& s : HttpManager::HttpSessions) running += s->State != HttpSession::Waiting;
    // A session starts only once every earlier one is done and gone.
    overlapped = overlapped || running > 1 ||
                 (running == 1 && HttpManager::HttpSessions.front()->State == HttpSession::Waiting);
    return HttpManager::HttpSessions.empty();
  }));
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0], "1:{\"n\":1}");
  EXPECT_EQ(done[1], "2 failed: HTTP 404 Not Found");
  EXPECT_EQ(done[2], "3:{\"n\":3}");
}

TEST_F(HttpManagerTest, KilledSessionsDeliverNothing) {
  HttpManager::HTTP_TIMEOUT = 0.5f;  // the silent request ends by the manager's own timeout
  Post(std::make_shared<Numbered>(1, "/silent"));
  Post(std::make_shared<Numbered>(2, "/later"));
  ASSERT_TRUE(testsupport::FramesUntil(
      [] { return HttpManager::HttpSessions.front()->State == HttpSession::InProgress; }));
  // Waits until the first body has been built, so the kill below meets a session that is really
  // under way.
  ASSERT_TRUE(testsupport::FramesUntil([&] { return convertor->sent == 1; }));
  HttpManager::KillSession("/later");   // waiting: removed without a request
  HttpManager::KillSession("/silent");  // in progress: its answer is ignored
  // Killing does not take sessions out at once: both stay listed until frames run.
  EXPECT_EQ(HttpManager::HttpSessions.size(), 2u);
  ASSERT_TRUE(testsupport::FramesUntil([] { return HttpManager::HttpSessions.empty(); }));
  EXPECT_TRUE(done.empty());
  EXPECT_EQ(convertor->sent, 1);
}

TEST_F(HttpManagerTest, VetoedRequestsMakeNoSession) {
  HttpManager::HttpResponser = std::make_shared<Veto>();
  Post(std::make_shared<Numbered>(1, "/vetoed"));
  // Checked with no frame in between, so the veto must take effect inside the POST call itself.
  EXPECT_TRUE(HttpManager::HttpSessions.empty());
  Post(std::make_shared<Numbered>(2));
  EXPECT_EQ(HttpManager::HttpSessions.size(), 1u);
  ASSERT_TRUE(testsupport::FramesUntil([&] { return done.size() == 1; }));
  EXPECT_EQ(done[0], "2:{\"n\":2}");
}

// Without a converter nothing can be sent: each session is logged and leaves the queue, so the ones
// behind it are not stuck once a converter is set.
TEST_F(HttpManagerTest, MissingConvertorIsLoggedAndTheQueueMovesOn) {
  HttpManager::DataConvertor.reset();
  engine::LogCapture log;
  Post(std::make_shared<Numbered>(1));
  ASSERT_TRUE(testsupport::FramesUntil([] { return HttpManager::HttpSessions.empty(); }));
  EXPECT_TRUE(log.Contains("请在HttpManager中配置一个数据转化器"));
  HttpManager::DataConvertor = convertor;
  Post(std::make_shared<Numbered>(2));
  ASSERT_TRUE(testsupport::FramesUntil([&] { return done.size() == 1; }));
  // The single entry belongs to package 2, so the session that could not be sent called neither of
  // its callbacks.
  EXPECT_EQ(done[0], "2:{\"n\":2}");
}

}  // namespace
}  // namespace game::testing
