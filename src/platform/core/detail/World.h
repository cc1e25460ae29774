#pragma once
// Engine-internal state behind GameObject, Component, Transform, Scene, Time and Engine. Not part
// of the public API: include only from src/platform/core.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Scene.h"

namespace engine::detail {

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double fixedAccumulator = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.3333333f;
  int frameCount = 0;
  bool inFixedStep = false;
  Time::RealtimeClock realtimeClock = nullptr;
  double realtimeOrigin = 0.0;
};
TimeState& TimeStateRef();

class World {
 public:
  static World& Get();

  // --- slots behind handles ---
  static void AllocateSlot(Object& obj);
  static void ReleaseSlot(Object& obj);

  // --- scene objects ---
  GameObject* CreateObject(std::string name, Transform* parent);
  bool Attach(GameObject& go, std::unique_ptr<Component> component);
  // Recomputes activeInHierarchy below `top` (after SetActive or a reparent) and runs the hooks.
  void RefreshActive(GameObject& top);
  // Delivers OnEnable/OnDisable when the component's enabled-and-active state changed.
  void UpdateLive(Component& c);
  void SetEnabled(Component& c, bool enabled);
  void MarkPersistent(GameObject& go);

  // --- lifetime ---
  void QueueDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FlushDestroyQueue();
  void FreeZombiesIfIdle();
  void FreeZombies();
  void CompactBehaviours();
  // Takes a destroyed component out of the update lists.
  void Unlist(Component& c);

  // --- frame ---
  enum class Hook { FixedUpdate, Update, LateUpdate };
  void RunHook(Hook hook);
  void RunStarts();
  void RunCallbacks(FramePhase phase, float dt);
  void Broadcast(void (*deliver)(Component&, bool), bool value);

  // --- hierarchy helpers ---
  void RemoveFromParentList(Transform& t);
  std::vector<GameObject*>& roots() { return scene.roots_; }
  void ResetSceneName() { scene.name_ = "Scene"; }

  struct HookGuard {
    HookGuard() { ++World::Get().hookDepth; }
    ~HookGuard() { --World::Get().hookDepth; }
  };

  Scene scene;
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<std::unique_ptr<Object>> zombies;  // destroyed, memory kept until a safe point
  std::vector<Component*> behaviours;            // update order; null where destroyed
  size_t behaviourHoles = 0;
  // Per hook (FixedUpdate, Update, LateUpdate), the listed components whose type overrides it, in
  // update order; null where destroyed.
  std::array<std::vector<Component*>, 3> hookLists;
  // Counts components becoming enabled-and-active; Start walks only when it moved.
  uint64_t liveChanges = 0;
  uint64_t startsSeen = UINT64_MAX;
  std::vector<Handle<Component>> pendingStart;
  struct PendingDestroy {
    Handle<Object> target;
    double due;
  };
  std::vector<PendingDestroy> destroyQueue;
  std::vector<PendingDestroy> destroyWork;

  struct CallbackEntry {
    int id;
    int order;
    FrameCallback fn;
    bool removed;
  };
  std::array<std::vector<CallbackEntry>, 5> callbacks;
  std::vector<std::pair<FramePhase, CallbackEntry>> addedWhileWalking;
  int callbackWalkDepth = 0;
  int nextCallbackId = 1;
  std::vector<std::pair<int, std::function<void()>>> resetListeners;
  int nextResetListenerId = 1;

  int hookDepth = 0;
  bool inFrame = false;
  bool resetting = false;
};

}  // namespace engine::detail
