#pragma once
// Counts every global heap allocation of the program: include it in exactly ONE source file of a
// test or benchmark executable, since it replaces the global operator new and delete. Read the
// running total before and after the code to measure; an optional hook sees each allocation (its
// size) as it happens, e.g. to record call stacks. The hook must not allocate itself.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace alloccount {

inline std::atomic<uint64_t> total{0};
inline std::atomic<void (*)(std::size_t)> hook{nullptr};

inline uint64_t Total() { return total.load(std::memory_order_relaxed); }

inline void Note(std::size_t size) {
  total.fetch_add(1, std::memory_order_relaxed);
  if (auto* h = hook.load(std::memory_order_relaxed)) h(size);
}

inline void* Allocate(std::size_t size) {
  Note(size);
  return std::malloc(size ? size : 1);
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note(size);
  const auto a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace alloccount

// Every form is replaced, so that allocation and release always pair up (sanitizers check).
void* operator new(std::size_t size) {
  if (void* p = alloccount::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = alloccount::Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return alloccount::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return alloccount::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = alloccount::AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = alloccount::AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return alloccount::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return alloccount::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
