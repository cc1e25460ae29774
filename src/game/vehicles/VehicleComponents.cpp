/*
 * Makes the car classes and their content fields known to the engine's registries by name.
 * RegisterVehicleComponents does the cars and then calls RegisterCarPropsComponents for the props
 * and the display car. Each registration and declaration first looks whether it was already made,
 * which lets a caller repeat the call.
 */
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

void DeclareCarFields(const char* name) {
  // joinRank stands for the whole set: Declare gets all of Car::ContentFields() at once, so
  // finding one field means the rest are there. If that field is renamed, this check must follow.
  if (engine::ComponentFields::Find(name, "joinRank")) return;
  engine::ComponentFields::Declare(name, Car::ContentFields());
}

}  // namespace

void RegisterCarPropsComponents();  // below

void RegisterVehicleComponents() {
  RegisterOnce<Car>("Car");
  RegisterOnce<CarHost>("CarHost");
  RegisterOnce<CarAI>("CarAI");
  RegisterOnce<AnimatorIKHolder>("AnimatorIKHolder");
  DeclareCarFields("Car");
  // The derived classes need the same list under their own names, because fields are looked up by
  // component name.
  DeclareCarFields("CarHost");
  DeclareCarFields("CarAI");
  if (!engine::ComponentFields::Find("AnimatorIKHolder", "enabled"))
    engine::ComponentFields::Declare("AnimatorIKHolder", {});
  RegisterCarPropsComponents();
}

}  // namespace game

// ---- car props and the display car ----

#include "game/vehicles/CarPropsDiamond.h"
#include "game/vehicles/CarPropsHpBar.h"
#include "game/vehicles/CarRankBar.h"
#include "game/vehicles/CarShow.h"
#include "game/vehicles/FollowCarMove.h"
#include "platform/anim/TextMesh.h"

namespace game {

namespace {

// Content names objects; the props keep a component of the named object.
template <class Owner, class Target>
engine::FieldInfo PropsRef(std::string name, engine::Handle<Target> Owner::*member) {
  using Ref = engine::Handle<engine::GameObject>;
  // The setter keeps the member pointer by value, so it can run long after PropsRef has returned.
  // An object that cannot be resolved clears the handle.
  return engine::Property<Owner, Ref>(std::move(name), [member](Owner& self, Ref&& ref) {
    engine::GameObject* go = ref.Get();
    self.*member = go ? go->GetComponent<Target>() : nullptr;
  });
}

}  // namespace

void RegisterCarPropsComponents() {
  using engine::Field;
  RegisterOnce<CarPropsHpBar>("CarPropsHpBar");
  RegisterOnce<CarRankBar>("CarRankBar");
  RegisterOnce<CarPropsDiamond>("CarPropsDiamond");
  RegisterOnce<CarShow>("CarShow");
  RegisterOnce<FollowCarMove>("FollowCarMove");
  DeclareCarFields("CarShow");
  // The first field of each list vouches for its whole declaration, as joinRank does for the cars.
  if (!engine::ComponentFields::Find("CarPropsHpBar", "bar"))
    engine::ComponentFields::Declare(
        "CarPropsHpBar", {PropsRef("bar", &CarPropsHpBar::bar), PropsRef("plate", &CarPropsHpBar::plate),
                          Field("targetScale", &CarPropsHpBar::targetScale)});
  if (!engine::ComponentFields::Find("CarRankBar", "textObj"))
    engine::ComponentFields::Declare("CarRankBar", {PropsRef("textObj", &CarRankBar::textObj),
                                                    Field("targetScale", &CarRankBar::targetScale)});
  if (!engine::ComponentFields::Find("CarPropsDiamond", "count"))
    engine::ComponentFields::Declare(
        "CarPropsDiamond",
        {Field("count", &CarPropsDiamond::count), Field("eftDiamondPath", &CarPropsDiamond::eftDiamondPath)});
  // target, delay and yOffset are not content fields; they are parameters of Move.
  if (!engine::ComponentFields::Find("FollowCarMove", "speed"))
    engine::ComponentFields::Declare("FollowCarMove", {Field("speed", &FollowCarMove::speed),
                                                       Field("endDestroy", &FollowCarMove::endDestroy)});
}

}  // namespace game
