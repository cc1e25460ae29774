#pragma once
// Base of everything that lives in the scene (game objects and components): identity for weak
// handles and the lifetime calls.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

namespace detail {
// Slot table behind Handle<T>. A slot's generation changes whenever its object dies, so a stale
// handle can never reach an object that later reuses the slot or the memory.
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};
inline std::vector<ObjectSlot> g_objectSlots;

inline Object* ResolveObject(uint32_t slot, uint32_t generation) {
  if (slot >= g_objectSlots.size()) return nullptr;
  const ObjectSlot& s = g_objectSlots[slot];
  return s.generation == generation ? s.object : nullptr;
}
class World;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the life of the process, never reused.
  int GetInstanceID() const { return instanceId_; }
  // False once the object has been destroyed (DestroyImmediate, or the end of the frame after
  // Destroy). Only meaningful on memory that is still owned, e.g. inside OnDestroy callers.
  bool isAlive() const { return generation_ != 0; }

  // At the end of the current frame, or `delay` seconds of scaled time later. A game object takes
  // its whole subtree with it. Null is ignored.
  static void Destroy(Object* obj, float delay = 0.0f);
  // At once: hooks run now and handles read null on return.
  static void DestroyImmediate(Object* obj);
  // Keeps the object's root across Scene::LoadNewScene.
  static void DontDestroyOnLoad(Object* obj);

  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGeneration() const { return generation_; }

 private:
  friend class detail::World;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 once released
  int instanceId_ = 0;
};

inline void Destroy(Object* obj, float delay = 0.0f) { Object::Destroy(obj, delay); }
inline void DestroyImmediate(Object* obj) { Object::DestroyImmediate(obj); }
inline void DontDestroyOnLoad(Object* obj) { Object::DontDestroyOnLoad(obj); }

}  // namespace engine
