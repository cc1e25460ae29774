// An idle frame must not touch the heap.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "support/AllocCounter.h"

namespace {

using IdleFrame = coretest::EngineTest;

// Does no work beyond counting, so a heap allocation seen during the test comes from the frame
// loop itself.
class Quiet : public engine::Component {
 public:
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixed; }
  int updates = 0, fixed = 0;
};

TEST_F(IdleFrame, DoesNotAllocate) {
  auto* root = engine::GameObject::Create("root");
  auto* q = root->AddComponent<Quiet>();
  for (int i = 0; i < 20; ++i) engine::GameObject::Create("leaf", root->transform())->AddComponent<Quiet>();
  int ticks = 0;
  const int id =
      engine::Engine::AddFrameCallback(engine::FramePhase::Scheduler, 0, [&ticks](float) { ++ticks; });
  // Growth that happens once, in the first frames, stays out of the measured part.
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(coretest::kFrame);  // warm up

  const uint64_t before = alloccount::Total();
  for (int i = 0; i < 120; ++i) engine::Engine::RunFrame(coretest::kFrame);
  EXPECT_EQ(0u, alloccount::Total() - before);
  // 3 warm-up frames and 120 measured ones. Without this check the test would also pass if the
  // loop had skipped its components.
  EXPECT_EQ(123, q->updates);
  EXPECT_EQ(123, ticks);
  // The callback holds a reference to the local ticks, so it must go before the test returns.
  engine::Engine::RemoveFrameCallback(id);
}

}  // namespace
