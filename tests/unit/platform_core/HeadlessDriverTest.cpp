/*
 * Drives the engine without a display until a frame limit, a time limit or a quit request ends the
 * run, then checks the returned frame count, the stop reason and what components were told. A last
 * test maps locale names to language names without running frames.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessDriver.h"

using namespace engine;
using coretest::Recorder;
using Journal = std::vector<std::string>;

namespace {

using HeadlessDriverTest = coretest::EngineTest;

TEST_F(HeadlessDriverTest, StopsAtFrameOrTimeLimit) {
  HeadlessDriver byFrames({.maxFrames = 90, .sendQuitAtEnd = false});
  EXPECT_EQ(90, byFrames.Run());
  EXPECT_EQ(HeadlessStop::FrameLimit, byFrames.stopReason());
  // No frameTime was given, so 90 frames in 1.5 seconds also pins the default to 1/60.
  EXPECT_NEAR(1.5f, Time::time(), 1e-4f);

  Engine::Reset();
  HeadlessDriver bySeconds({.frameTime = 0.1f, .maxSeconds = 2.0f, .sendQuitAtEnd = false});
  // 2.0 seconds at 0.1 per frame are 20 frames.
  EXPECT_EQ(20, bySeconds.Run());
  EXPECT_EQ(HeadlessStop::TimeLimit, bySeconds.stopReason());
}

TEST_F(HeadlessDriverTest, QuitEndsTheRunAndNotifiesComponents) {
  auto* r = GameObject::Create("a")->AddComponent<Recorder>(&j, "a");
  r->onUpdate = [](Recorder&) {
    if (Time::frameCount() == 10) Application::Quit();
  };
  HeadlessDriver driver({.maxFrames = 1000});
  // The frame that asks to quit is finished and counted. sendQuitAtEnd is left at its default
  // here, and the quit hook is the last journal entry.
  EXPECT_EQ(10, driver.Run());
  EXPECT_EQ(HeadlessStop::QuitRequested, driver.stopReason());
  EXPECT_EQ("a.Quit", j.back());
  Engine::Reset();  // clears the request for the next run
  EXPECT_FALSE(Application::isQuitRequested());
}

TEST_F(HeadlessDriverTest, InjectsFocusAndPauseBeforeTheirFrame) {
  GameObject::Create("a")->AddComponent<Recorder>(&j, "a");
  HeadlessDriver driver({.maxFrames = 6, .sendQuitAtEnd = false});
  driver.InjectFocus(3, false);
  driver.InjectPause(3, true);
  driver.InjectFocus(5, true);
  // The callback runs after the events injected for its frame, so it already sees frame 3
  // unfocused and paused.
  driver.SetBeforeFrame([&](int frame) {
    if (frame == 3) {
      EXPECT_FALSE(Application::isFocused());
      EXPECT_TRUE(Application::isPaused());
    }
  });
  driver.Run();
  Journal notes;
  for (const auto& e : j)
    if (e.find("Focus") != std::string::npos || e.find("Pause") != std::string::npos) notes.push_back(e);
  EXPECT_EQ((Journal{"a.Focus(0)", "a.Pause(1)", "a.Focus(1)"}), notes);
  EXPECT_TRUE(Application::isFocused());
}

TEST(Application, LanguageFromLocale) {
  // For Chinese the region or script picks the variant: CN and SG give "chinese", TW, HK and Hant
  // "chinese_tw". Encoding suffixes do not matter, and the other languages listed fall back to
  // "english".
  const std::pair<const char*, const char*> cases[] = {
      {"zh_CN.UTF-8", "chinese"}, {"zh_SG", "chinese"},      {"zh_TW.UTF-8", "chinese_tw"},
      {"zh_HK", "chinese_tw"},    {"zh-Hant", "chinese_tw"}, {"en_US.UTF-8", "english"},
      {"fr_FR", "english"},       {"", "english"},           {"C", "english"},
  };
  for (const auto& [locale, expected] : cases)
    EXPECT_EQ(expected, Application::LanguageFromLocale(locale)) << locale;
  Application::SetSystemLanguage("chinese");
  EXPECT_EQ("chinese", Application::systemLanguage());
  Application::SetSystemLanguage("");
}

}  // namespace
