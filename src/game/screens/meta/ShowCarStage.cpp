/*
 * Swaps the car on a display stage and starts the turntable after a delay. Place first cancels
 * what an earlier call left pending, then removes the old car, stops the table and creates the new
 * car.
 */
#include "game/screens/meta/ShowCarStage.h"

#include "game/vehicles/CarShow.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

engine::Animation* Turntable(engine::Transform* root) {
  return root ? root->gameObject()->GetComponent<engine::Animation>() : nullptr;
}

}  // namespace

CarShow* ShowCarStage::Place(const CarBean& cfg, engine::Transform* stageRoot, engine::Transform* carRoot) {
  if (!stageRoot || !carRoot) return nullptr;
  // A start still pending from the last car would otherwise set the table turning before the new
  // one has settled.
  engine::Tweens::Kill(stageRoot->gameObject());
  for (int i = 0; i < carRoot->childCount(); ++i) {
    engine::GameObject* child = carRoot->GetChild(i)->gameObject();
    // Other children of the root stay. The loop ends at the first car, so it does not go on over a
    // changing child list.
    if (child->GetComponent<Car>()) {
      engine::Destroy(child);
      break;
    }
  }
  if (engine::Animation* table = Turntable(stageRoot)) table->speed = 0;
  CarShow* show = CarShow::Create(cfg, carRoot);
  if (!show) return nullptr;
  // Stage and car may be destroyed during the delay, so the callback holds handles and checks each
  // before use.
  engine::Handle<engine::Transform> root = stageRoot;
  engine::Handle<CarShow> car = show;
  engine::Tweens::DelayedCall(stageRoot->gameObject(), kRotateDelay, [root, car] {
    if (engine::Animation* table = Turntable(root.Get())) table->speed = 1;
    if (CarShow* c = car.Get())
      if (engine::Rigidbody* body = c->rigbody())
        body->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                             engine::RigidbodyConstraints::FreezePositionZ |
                             engine::RigidbodyConstraints::FreezeRotation);
  });
  return show;
}

}  // namespace game
