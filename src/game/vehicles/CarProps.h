#pragma once
// Base of the small components that ride on a car (hit-point bar, running-order number, diamond
// carrier). On its first frame a prop finds the car among its parents and subscribes to the car's
// callbacks; subclasses override the reactions they care about.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace game {

class Car;

class CarProps : public engine::Component {
 public:
  engine::Handle<Car> car;

  void Start() override;
  // Not raised for props added after the car was built (the battle scene adds its bars later).
  virtual void OnCarInit() {}
  virtual void OnGetHurt(int v) { (void)v; }
  virtual void OnDead() {}
  virtual void OnRank() {}

 protected:
  // Finds the car and hooks the callbacks; false (logged) when the prop sits on no car.
  bool Subscribe();

 private:
  bool subscribed_ = false;
};

}  // namespace game
