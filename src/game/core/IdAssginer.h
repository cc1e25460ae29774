#pragma once
// 64-bit ids by kind: the kind sits in the top 8 bits, a per-kind counter starting at 100 below
// it, so ids of different kinds never collide and read as their kind in a log. Safe to call from any
// thread.
#include <cstdint>
#include <map>
#include <mutex>

namespace game {

class IdAssginer {
 public:
  enum class IdType : int {
    CoroutineId = 1,
    ActorId = 2,
    AsyncHttpId = 3,
    PropsId = 4,
    Audio = 5,
    WWW = 6,
    CoolDown = 7,
  };

  static constexpr int64_t Default_ID_Begin = 100;

  // (type << 56) + counter; the first CoroutineId is 72057594037928036.
  static int64_t getId(IdType type);

  // Every kind starts again at Default_ID_Begin (tests that run several sessions in one process).
  static void Reset();

 private:
  static inline std::map<IdType, int64_t> mIds;
  static inline std::mutex mLock;
};

}  // namespace game
