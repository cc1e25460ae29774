// An idle frame must not touch the heap. Counts global allocations while a flag is set.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "EngineFixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

namespace {
void* Counted(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
}  // namespace

// Every plain form is replaced so that allocation and release always pair up (sanitizers check).
void* operator new(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using IdleFrame = coretest::EngineTest;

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
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(coretest::kFrame);  // warm up

  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 120; ++i) engine::Engine::RunFrame(coretest::kFrame);
  g_counting = false;
  EXPECT_EQ(0, g_allocations.load());
  EXPECT_EQ(123, q->updates);
  EXPECT_EQ(123, ticks);
  engine::Engine::RemoveFrameCallback(id);
}

}  // namespace
