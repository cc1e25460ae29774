/*
 * Checks that an Invoke runs the subscribers present when it began, that copies share nothing, and
 * that invoking an unchanged list allocates no memory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/Callback.h"
#include "support/AllocCounter.h"

namespace {

TEST(CallbackTest, ChangesMadeWhileRunningCountFromTheNextInvoke) {
  game::Callback<int> cb;
  std::vector<int> calls;
  cb += [&](int v) {
    calls.push_back(v);
    cb.Clear();  // everyone subscribed when the call began still hears this one
    cb += [&](int w) { calls.push_back(100 + w); };
  };
  cb += [&](int v) { calls.push_back(10 + v); };
  cb.Invoke(1);
  EXPECT_EQ((std::vector<int>{1, 11}), calls);
  EXPECT_EQ(1u, cb.size());
  // Clear has removed both first subscribers, so only the one added during the first call is left,
  // and it records 100 + 2.
  cb.Invoke(2);
  EXPECT_EQ((std::vector<int>{1, 11, 102}), calls);
}

TEST(CallbackTest, CopiesAreIndependent) {
  int a = 0, b = 0;
  game::Callback<> original;
  original += [&] { ++a; };
  game::Callback<> copy = original;
  copy += [&] { ++b; };
  original.Invoke();
  EXPECT_EQ(1, a);
  EXPECT_EQ(0, b);
  copy.Clear();
  original.Invoke();
  EXPECT_EQ(2, a);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(1u, original.size());
}

TEST(CallbackTest, InvokingAnUnchangedListDoesNotAllocate) {
  int n = 0;
  game::Callback<int> cb;
  for (int i = 0; i < 4; ++i) cb += [&n](int v) { n += v; };
  game::Callback<int> none;
  // Counting starts after the subscriptions, which may allocate.
  const uint64_t before = alloccount::Total();
  for (int i = 0; i < 100; ++i) {
    cb.Invoke(1);
    none.Invoke(1);
  }
  EXPECT_EQ(0u, alloccount::Total() - before);
  // Four subscribers times 100 calls shows that the handlers did run while nothing was allocated.
  EXPECT_EQ(400, n);
}

}  // namespace
