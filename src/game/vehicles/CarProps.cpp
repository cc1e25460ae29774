#include "game/vehicles/CarProps.h"

#include "game/vehicles/Car.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace game {

void CarProps::Start() { Subscribe(); }

bool CarProps::Subscribe() {
  if (subscribed_) return static_cast<bool>(car);
  subscribed_ = true;
  car = GetComponentInParent<Car>(true);
  if (!car) {
    engine::Log::Errorf("CarProps: \"{}\" is not on a car", gameObject()->name());
    return false;
  }
  // The prop may go before its car (a bar taken off); the car's callbacks then skip it.
  const engine::Handle<CarProps> self(this);
  car->onGetHurt += [self](int v) {
    if (self) self->OnGetHurt(v);
  };
  car->onCarInit += [self] {
    if (self) self->OnCarInit();
  };
  car->onCarDead += [self] {
    if (self) self->OnDead();
  };
  car->onRank += [self] {
    if (self) self->OnRank();
  };
  return true;
}

}  // namespace game
