#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIImage.h"

namespace engine::ui {
namespace {

constexpr float kFrame = 0.05f;

TransitionKey Key(float time) {
  TransitionKey k;
  k.time = time;
  return k;
}

// An owner with an image child "img"; "move" runs 0.5 s: the child slides x 0 -> 100 (OutQuad),
// fades out, turns red and hides at 0.25 s; the owner grows scaleX 1 -> 2.
class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    owner_ = std::make_shared<UIComponent>();
    auto img = std::make_shared<UIImage>();
    img->SetName("img");
    image_ = img.get();
    owner_->AddChild(img);

    TransitionData data;
    data.name = "move";
    TransitionTrack child{"img", {}};
    TransitionKey k0 = Key(0), k1 = Key(0.25f), k2 = Key(0.5f);
    k0.x = 0, k0.alpha = 1, k0.color = Color::white, k0.visible = true;
    k1.visible = false;
    k2.x = 100, k2.alpha = 0, k2.color = Color::red, k2.ease = Ease::OutQuad;
    child.keys = {k2, k0, k1};  // out of order on purpose: the transition sorts them
    TransitionTrack self{"", {}};
    TransitionKey s0 = Key(0), s1 = Key(0.5f);
    s0.scaleX = 1, s1.scaleX = 2;
    self.keys = {s0, s1};
    data.tracks = {child, self};
    transition_ = owner_->AddTransition(data);
    ASSERT_NE(transition_, nullptr);
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    Engine::Reset();
  }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) Engine::RunFrame(kFrame);
  }

  std::shared_ptr<UIComponent> owner_;
  UIImage* image_ = nullptr;
  UITransition* transition_ = nullptr;
  int completed_ = 0;
};

TEST_F(TransitionTest, PlaysThroughTheKeysAndCompletesOnce) {
  transition_->Play([this] { ++completed_; });
  EXPECT_TRUE(transition_->IsPlaying());
  EXPECT_FLOAT_EQ(image_->x(), 0.0f);  // start keys apply at once

  Run(6);  // 0.3 s
  EXPECT_NEAR(image_->x(), 100.0f * EaseValue(Ease::OutQuad, 0.6f), 1.0f);
  EXPECT_FALSE(image_->visible());
  EXPECT_NEAR(owner_->scaleX(), 1.6f, 0.02f);
  EXPECT_EQ(completed_, 0);

  Run(5);
  EXPECT_FLOAT_EQ(image_->x(), 100.0f);
  EXPECT_FLOAT_EQ(image_->alpha(), 0.0f);
  EXPECT_EQ(image_->color(), Color::red);
  EXPECT_FLOAT_EQ(owner_->scaleX(), 2.0f);
  EXPECT_FALSE(transition_->IsPlaying());
  Run(20);
  EXPECT_EQ(completed_, 1);
}

TEST_F(TransitionTest, IgnoringTheTimeScaleRunsAtFullSpeedInSlowMotion) {
  Time::SetTimeScale(0.1f);
  auto other = std::make_shared<UIComponent>();
  auto* scaled = other->AddTransition(transition_->data());
  auto third = std::make_shared<UIComponent>();
  auto* perCall = third->AddTransition(transition_->data());
  int perCallDone = 0, scaledDone = 0;

  transition_->SetIgnoreTimeScale(true);
  transition_->Play([this] { ++completed_; });
  perCall->Play([&] { ++perCallDone; }, true);
  scaled->Play([&] { ++scaledDone; });
  Run(11);  // 0.55 s of real time
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(perCallDone, 1);
  EXPECT_EQ(scaledDone, 0);
  EXPECT_NEAR(other->scaleX(), 1.11f, 0.02f);  // 0.055 s of 0.5 s
}

TEST_F(TransitionTest, StopEndsWhereAsked) {
  struct Case {
    bool setToEnd, processCallback;
    float wantX;
    int wantCompleted;
  };
  const float mid = 100.0f * EaseValue(Ease::OutQuad, 0.4f);
  for (const Case c :
       {Case{true, false, 100.0f, 0}, Case{false, false, mid, 0}, Case{true, true, 100.0f, 1}}) {
    completed_ = 0;
    transition_->Play([this] { ++completed_; });
    Run(4);
    transition_->Stop(c.setToEnd, c.processCallback);
    EXPECT_FALSE(transition_->IsPlaying());
    EXPECT_NEAR(image_->x(), c.wantX, 1.0f) << c.setToEnd << c.processCallback;
    Run(20);
    EXPECT_EQ(completed_, c.wantCompleted) << c.setToEnd << c.processCallback;
    EXPECT_NEAR(image_->x(), c.wantX, 1.0f) << "no step after Stop";
  }
}

TEST_F(TransitionTest, TimesDelayAndPause) {
  transition_->Play([this] { ++completed_; }, 2, 0.5f);  // 0.5 s wait, then two runs of 0.5 s
  Run(8);
  EXPECT_FLOAT_EQ(image_->x(), 0.0f);  // still waiting
  transition_->Pause();
  EXPECT_TRUE(transition_->IsPaused());
  Run(40);
  EXPECT_TRUE(transition_->IsPlaying());
  transition_->Resume();
  Run(14);  // 1.1 s of play in all: in the second run
  EXPECT_TRUE(transition_->IsPlaying());
  EXPECT_EQ(completed_, 0);
  Run(10);
  EXPECT_EQ(completed_, 1);
  EXPECT_FLOAT_EQ(image_->x(), 100.0f);
}

TEST_F(TransitionTest, DeadTargetsAreSkippedAndADisposedOwnerStopsSilently) {
  transition_->Play([this] { ++completed_; });
  Run(2);
  image_->Dispose();
  image_ = nullptr;
  Run(20);  // the owner's own track still runs to the end
  EXPECT_FLOAT_EQ(owner_->scaleX(), 2.0f);
  EXPECT_EQ(completed_, 1);

  transition_->Play([this] { ++completed_; });
  Run(2);
  owner_->Dispose();
  EXPECT_FALSE(transition_->IsPlaying());
  Run(20);
  EXPECT_EQ(completed_, 1);
}

TEST_F(TransitionTest, CompletionMayReplayOrReleaseTheOwner) {
  // Replaying from the callback starts a fresh run with its own callback.
  transition_->Play([this] {
    ++completed_;
    transition_->Play([this] { completed_ += 10; });
  });
  Run(11);
  EXPECT_EQ(completed_, 1);
  EXPECT_TRUE(transition_->IsPlaying());
  Run(11);
  EXPECT_EQ(completed_, 11);

  // A closing window disposes its content and drops the last reference from the callback.
  transition_->Play([this] {
    ++completed_;
    owner_->Dispose();
    owner_.reset();
  });
  Run(20);
  EXPECT_EQ(completed_, 12);
  EXPECT_EQ(owner_, nullptr);
}

TEST_F(TransitionTest, EmptyTransitionCompletesAtOnce) {
  TransitionData empty;
  empty.name = "nothing";
  auto* t = owner_->AddTransition(empty);
  t->Play([this] { ++completed_; });
  EXPECT_EQ(completed_, 1);
  EXPECT_FALSE(t->IsPlaying());
  // With a delay it waits for it.
  t->Play([this] { ++completed_; }, 1, 0.2f);
  Run(3);
  EXPECT_EQ(completed_, 1);
  Run(2);
  EXPECT_EQ(completed_, 2);
}

}  // namespace
}  // namespace engine::ui
