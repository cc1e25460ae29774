#pragma once
// Base of the game's plain-object services: the instance is made on first use (main thread only, so
// there is no lock) and lives until the process ends. It is never deleted, so services may still be
// reached from other static destructors at shutdown.

namespace game {

template <class T>
class SingletonBase {
 public:
  static T& Singleton() {
    if (mSingleton == nullptr) mSingleton = new T();
    return *mSingleton;
  }

  SingletonBase(const SingletonBase&) = delete;
  SingletonBase& operator=(const SingletonBase&) = delete;

 protected:
  SingletonBase() = default;
  ~SingletonBase() = default;

 private:
  static inline T* mSingleton = nullptr;
};

}  // namespace game
