#pragma once
// Base of everything the level layout places along the track. The level runtime wakes a prop
// (Enter) when the player's car comes within range and destroys it by distance behind the car
// while autoDestory is set.
#include <string>

#include "game/level/MapPropsType.h"
#include "platform/core/Component.h"

namespace game {

class MapProps : public engine::Component {
 public:
  virtual MapPropsType type() const = 0;
  // Naming convention of prop resources: "Entities/MapProps/<Type>/".
  std::string resBasePath() const;
  // The z the runtime's removal test uses.
  virtual float localZ() const;
  virtual void Enter();

  bool isRunning() const { return isRunning_; }
  bool autoDestory = true;

 protected:
  void SetRunning(bool running) { isRunning_ = running; }

 private:
  bool isRunning_ = false;
};

}  // namespace game
