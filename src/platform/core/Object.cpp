/*
 * Ties each object's construction and destruction to the slot table behind weak handles, and
 * forwards the destroy and persistence calls to the world.
 */
#include "platform/core/Object.h"

#include "platform/core/detail/World.h"

namespace engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++) { detail::World::AllocateSlot(*this); }

Object::~Object() {
  // Generation 0 means the slot was already released, so it is not released a second time.
  if (generation_ != 0) detail::World::ReleaseSlot(*this);
}

void Object::Destroy(Object* obj, float delay) { detail::World::Get().QueueDestroy(obj, delay); }

void Object::DestroyImmediate(Object* obj) {
  auto& world = detail::World::Get();
  world.DestroyNow(obj);
  world.FreeZombiesIfIdle();
}

void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj || !obj->isAlive()) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  }
  if (go) detail::World::Get().MarkPersistent(*go);
}

}  // namespace engine
