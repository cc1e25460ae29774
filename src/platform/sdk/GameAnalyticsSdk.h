#pragma once
// The game-analytics SDK: the game only starts it.
namespace engine {

class GameAnalyticsSdk {
 public:
  void Initialize() { initialized_ = true; }
  bool IsInitialized() const { return initialized_; }
  void Reset() { initialized_ = false; }

 private:
  bool initialized_ = false;
};

}  // namespace engine
