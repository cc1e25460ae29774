/*
 * Makes the prop, walker and traffic components known by name and declares which members content
 * may set. RegisterPropComponents walks through the types: RegisterProp registers a prop and
 * declares its fields together with the shared autoDestory, while the other components call
 * Register and Declare directly. ComponentRef bridges members that hold a component where content
 * supplies an object. The strings are the names content uses, so renaming a C++ member does not
 * require changing its string, and changing a string breaks content that uses it.
 */
#include "game/level/props/PropComponents.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/level/props/MapPropsAIStartPoint.h"
#include "game/level/props/MapPropsAccelerator.h"
#include "game/level/props/MapPropsAirObstacle.h"
#include "game/level/props/MapPropsAnimated.h"
#include "game/level/props/MapPropsEnd.h"
#include "game/level/props/MapPropsEnergy.h"
#include "game/level/props/MapPropsObstacle.h"
#include "game/level/props/ObstacleCollisionHolder.h"
#include "game/level/props/PropsDead.h"
#include "game/level/walkers/MapPropsVehicle.h"
#include "game/level/walkers/MapPropsWalker.h"
#include "game/level/walkers/MoveAgent.h"
#include "game/level/walkers/RigidBodyMoveAgent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/res/ComponentFields.h"
#include "platform/res/MeshRenderer.h"

namespace game {

namespace {

using engine::ComponentFields;
using engine::Field;
using engine::FieldInfo;

// Content names other objects; these members keep the component of that object (a node, a renderer).
template <class Owner, class Target>
FieldInfo ComponentRef(std::string name, engine::Handle<Target> Owner::*member, const char* targetName) {
  using Ref = engine::Handle<engine::GameObject>;
  // Two functions make up the field: the first stores the value, the second returns an empty
  // string for an acceptable value or else the fault text.
  return engine::Property<Owner, Ref>(
      std::move(name),
      [member](Owner& self, Ref&& ref) {
        engine::GameObject* go = ref.Get();
        // Stores the component rather than the object; an empty reference clears the member.
        self.*member = go ? go->GetComponent<Target>() : nullptr;
      },
      std::function<std::string(const Ref&)>([targetName](const Ref& ref) -> std::string {
        engine::GameObject* go = ref.Get();
        // An empty reference passes, so content may leave the member unset; only an existing
        // object without the wanted component is a fault.
        if (go == nullptr || go->GetComponent<Target>() != nullptr) return {};
        return std::string("the object has no ") + targetName;
      }));
}

// A second call leaves the registry as it is (no "registered again" lines) and re-declares the fields.
template <class T>
void Register(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

// T must have an autoDestory member, which the types derived from MapProps inherit. Fields beyond
// that are optional, hence the empty default list.
template <class T>
void RegisterProp(const char* name, std::vector<FieldInfo> fields = {}) {
  Register<T>(name);
  // The list was taken by value, so the shared field is put in front without touching anything of
  // the caller's.
  fields.insert(fields.begin(), Field("autoDestory", &T::autoDestory));
  ComponentFields::Declare(name, std::move(fields));
}

}  // namespace

void RegisterPropComponents() {
  RegisterProp<MapPropsAccelerator>("MapPropsAccelerator");
  // The effects are handles to objects and are declared as plain fields; the banner member holds a
  // renderer, so it goes through ComponentRef.
  RegisterProp<MapPropsEnd>(
      "MapPropsEnd",
      {Field("triggerEffects", &MapPropsEnd::triggerEffects),
       Field("triggerDelays", &MapPropsEnd::triggerDelays),
       ComponentRef("changeLangMeshRender", &MapPropsEnd::changeLangMeshRender, "MeshRenderer"),
       Field("chineseMat", &MapPropsEnd::chineseMat), Field("englishMat", &MapPropsEnd::englishMat)});
  RegisterProp<MapPropsObstacle>("MapPropsObstacle", {Field("mRefz", &MapPropsObstacle::mRefz)});
  // launchMode carries its own check instead of a plain Field: a 3 gets the message below. Awake
  // tests the range again and falls back to offscreen.
  RegisterProp<MapPropsAnimated>(
      "MapPropsAnimated",
      {engine::Property<MapPropsAnimated, int>(
           "launchMode", [](MapPropsAnimated& self, int mode) { self.launchMode = mode; },
           std::function<std::string(const int&)>([](const int& mode) -> std::string {
             // Relies on the modes being consecutive, 0 to 2; a mode added after distance needs
             // this bound, the message and the test in Awake changed together.
             if (mode >= MapPropsAnimated::immediate && mode <= MapPropsAnimated::distance) return {};
             return "expected 0 (immediate), 1 (offscreen) or 2 (distance)";
           })),
       Field("distanceWithCamera", &MapPropsAnimated::distanceWithCamera),
       Field("isActive", &MapPropsAnimated::isActive)});
  RegisterProp<MapPropsEnergy>("MapPropsEnergy", {Field("energyValue", &MapPropsEnergy::energyValue)});
  RegisterProp<PropsDead>("PropsDead");
  RegisterProp<MapPropsAIStartPoint>("MapPropsAIStartPoint");
  RegisterProp<MapPropsAirObstacle>("MapPropsAirObstacle");
  RegisterProp<MapPropsWalker>("MapPropsWalker",
                               {Field("hasWarning", &MapPropsWalker::hasWarning),
                                ComponentRef("mWarning", &MapPropsWalker::mWarning, "Transform")});
  RegisterProp<MapPropsVehicle>("MapPropsVehicle");

  // From here on the types bypass RegisterProp, so autoDestory is not declared for them.
  Register<ObstacleCollisionHolder>("ObstacleCollisionHolder");
  // An empty list, because the one member, rigid, is filled by the component's own Awake and not
  // by content.
  ComponentFields::Declare("ObstacleCollisionHolder", {});

  Register<MoveAgent>("MoveAgent");
  ComponentFields::Declare(
      "MoveAgent", {Field("speed", &MoveAgent::speed), Field("endOffsetDis", &MoveAgent::endOffsetDis),
                    Field("navRepathTime", &MoveAgent::navRepathTime),
                    Field("posOffset", &MoveAgent::posOffset), Field("targetPos", &MoveAgent::targetPos)});

  Register<RigidBodyMoveAgent>("RigidBodyMoveAgent");
  // The target is a plain field, while radiusLimitRefTransform names an object in content and
  // keeps that object's Transform.
  ComponentFields::Declare(
      "RigidBodyMoveAgent",
      {Field("speed", &RigidBodyMoveAgent::speed), Field("stopDistance", &RigidBodyMoveAgent::stopDistance),
       Field("stop", &RigidBodyMoveAgent::stop), Field("target", &RigidBodyMoveAgent::target),
       Field("radiusLimit", &RigidBodyMoveAgent::radiusLimit),
       ComponentRef("radiusLimitRefTransform", &RigidBodyMoveAgent::radiusLimitRefTransform, "Transform")});
}

}  // namespace game
