#pragma once
// An ads facade whose videos the test answers: it records every request, and the test fires the
// callbacks of one in any order, as often as it likes (late, twice, after the screen is gone).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/AdSdkBase.h"

namespace testsupport {

class ScriptedAds : public game::AdSdkBase {
 public:
  struct Request {
    std::string placeId;
    Action success, error, close, interrupt, click;
  };

  bool available = true;
  std::vector<Request> requests;

  bool IsRewardedVideoAvailable(const std::string&) override { return available; }
  void SetAdClock(float secondsSinceLastAd) { adTimeAccumulate = secondsSinceLastAd; }
  void ShowRewardedVideo(const std::string& placeId, Action success, Action error, Action close,
                         Action interrupt, Action click) override {
    requests.push_back({placeId, std::move(success), std::move(error), std::move(close), std::move(interrupt),
                        std::move(click)});
  }

  // Fires callbacks of the last request by name: "success", "error", "close", "interrupt".
  void Answer(const std::vector<std::string>& script) {
    ASSERT_FALSE(requests.empty()) << "no video was requested";
    AnswerAt(requests.size() - 1, script);
  }
  void AnswerAt(size_t index, const std::vector<std::string>& script) {
    ASSERT_LT(index, requests.size()) << "no such video request";
    Request& r = requests[index];
    for (const std::string& step : script) {
      Action* a = step == "success" ? &r.success
                  : step == "error" ? &r.error
                  : step == "close" ? &r.close
                                    : &r.interrupt;
      if (*a) (*a)();
    }
  }
};

}  // namespace testsupport
