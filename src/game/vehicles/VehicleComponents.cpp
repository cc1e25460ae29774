#include "game/vehicles/VehicleComponents.h"

#include "game/vehicles/AnimatorIKHolder.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/res/ComponentFields.h"

namespace game {

namespace {

template <class T>
void RegisterOnce(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

// Fields a car resource may preset; everything else comes from the tables at Init.
template <class T>
void DeclareCarFields(const char* name) {
  using engine::Field;
  if (engine::ComponentFields::Find(name, "joinRank")) return;
  engine::ComponentFields::Declare(
      name, {Field("joinRank", &T::joinRank), Field("enableEffectZone", &T::enableEffectZone),
             Field("isShowCase", &T::isShowCase), Field("defaultTireEffectName", &T::defaultTireEffectName),
             Field("boxCastSize", &T::boxCastSize)});
}

}  // namespace

void RegisterVehicleComponents() {
  RegisterOnce<Car>("Car");
  RegisterOnce<CarHost>("CarHost");
  RegisterOnce<CarAI>("CarAI");
  RegisterOnce<AnimatorIKHolder>("AnimatorIKHolder");
  DeclareCarFields<Car>("Car");
  DeclareCarFields<CarHost>("CarHost");
  DeclareCarFields<CarAI>("CarAI");
  if (!engine::ComponentFields::Find("AnimatorIKHolder", "enabled"))
    engine::ComponentFields::Declare("AnimatorIKHolder", {});
}

}  // namespace game
