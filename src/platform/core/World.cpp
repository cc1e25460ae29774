#include "platform/core/detail/World.h"

#include <algorithm>
#include <deque>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine::detail {

namespace {
uint32_t g_freeSlotHead = UINT32_MAX;

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform()->children()) CollectSubtree(*child->gameObject(), out);
}

void ComponentHandles(const GameObject& go, std::vector<Handle<Component>>& out) {
  out.clear();
  for (int i = 0; i < go.componentCount(); ++i) out.emplace_back(go.GetComponentAt(i));
}

// Working lists of the hierarchy walks, kept between calls so a walk allocates nothing once warm. A
// hook run by a walk may start another walk, which takes the next set (deque: earlier sets stay put).
struct WalkLists {
  std::vector<Handle<GameObject>> objects;
  std::vector<Handle<Component>> components;
  std::vector<GameObject*> nodes;
};
std::deque<WalkLists>& WalkListsPool() {
  static auto* pool = new std::deque<WalkLists>();  // never destroyed, like the world
  return *pool;
}
size_t g_walkDepth = 0;

class WalkScope {
 public:
  WalkScope() {
    std::deque<WalkLists>& pool = WalkListsPool();
    if (pool.size() <= g_walkDepth) pool.emplace_back();
    lists_ = &pool[g_walkDepth++];
    lists_->objects.clear();
    lists_->components.clear();
    lists_->nodes.clear();
  }
  ~WalkScope() { --g_walkDepth; }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;
  WalkLists& lists() { return *lists_; }

 private:
  WalkLists* lists_;
};
}  // namespace

World& World::Get() {
  // Never destroyed: components' destructors must not run during static destruction.
  static World* world = new World();
  return *world;
}

void World::AllocateSlot(Object& obj) {
  auto& slots = g_objectSlots;
  uint32_t index;
  if (g_freeSlotHead != UINT32_MAX) {
    index = g_freeSlotHead;
    g_freeSlotHead = slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = &obj;
  obj.slot_ = index;
  obj.generation_ = slots[index].generation;
}

void World::ReleaseSlot(Object& obj) {
  if (obj.generation_ == 0) return;
  auto& slots = g_objectSlots;
  if (obj.slot_ < slots.size() && slots[obj.slot_].object == &obj) {
    ObjectSlot& s = slots[obj.slot_];
    s.object = nullptr;
    // A slot whose generation would wrap is retired rather than risk matching an old handle.
    if (++s.generation != 0) {
      s.nextFree = g_freeSlotHead;
      g_freeSlotHead = obj.slot_;
    }
  }
  obj.generation_ = 0;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  if (parent && parent->gameObject()->destroying_) {
    Log::Errorf("Cannot create \"{}\" under \"{}\", which is being destroyed; created at the root", name,
                parent->gameObject()->name());
    parent = nullptr;
  }
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->storeIndex_ = static_cast<int>(objects.size());
  objects.push_back(std::move(owned));

  auto t = std::make_unique<Transform>();
  t->gameObject_ = go;
  t->transform_ = t.get();
  t->awoken_ = true;
  go->transform_ = t.get();
  // Most objects get a few components; one allocation for the list instead of one per doubling.
  go->components_.reserve(4);
  go->components_.push_back(std::move(t));

  GameObject::NoteStructureChange(parent ? parent->gameObject() : nullptr);
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  } else {
    roots().push_back(go);
  }
  return go;
}

bool World::Attach(GameObject& go, std::unique_ptr<Component> component) {
  if (go.destroying_ || !go.isAlive()) {
    Log::Errorf("Cannot add a component to \"{}\", which is being destroyed", go.name());
    return false;
  }
  Component* c = component.get();
  c->gameObject_ = &go;
  c->transform_ = go.transform_;
  go.components_.push_back(std::move(component));
  go.ComponentsChanged();
  c->listIndex_ = static_cast<int>(behaviours.size());
  behaviours.push_back(c);
  for (size_t h = 0; h < hookLists.size(); ++h)
    if (c->hookMask_ & (1u << h)) {
      c->hookIndex_[h] = static_cast<int>(hookLists[h].size());
      hookLists[h].push_back(c);
    }
  c->queuedForStart_ = true;
  pendingStart.emplace_back(c);

  if (go.activeInHierarchy_) {
    Handle<Component> h(c);
    HookGuard guard;
    c->awoken_ = true;
    c->Awake();
    if (h) UpdateLive(*c);
  }
  return true;
}

void World::UpdateLive(Component& c) {
  const bool want =
      c.awoken_ && c.enabled_ && !c.destroying_ && c.gameObject_ && c.gameObject_->activeInHierarchy_;
  if (want == c.live_) return;
  c.live_ = want;
  if (want) ++liveChanges;
  HookGuard guard;
  if (want)
    c.OnEnable();
  else
    c.OnDisable();
}

void World::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  if (c.gameObject_ && c.awoken_) UpdateLive(c);
}

void World::MarkPersistent(GameObject& go) {
  GameObject* root = go.transform()->root()->gameObject();
  root->persistent_ = true;
}

void World::RefreshActive(GameObject& top) {
  WalkScope scope;
  std::vector<Handle<GameObject>>& changed = scope.lists().objects;
  // An unchanged node keeps its whole subtree unchanged, so the walk stops there.
  auto walk = [&](auto& self, GameObject& g, bool parentActive) -> void {
    const bool now = g.activeSelf_ && parentActive;
    if (now == g.activeInHierarchy_) return;
    g.activeInHierarchy_ = now;
    changed.emplace_back(&g);
    for (Transform* child : g.transform_->children_) self(self, *child->gameObject(), now);
  };
  Transform* parent = top.transform_->parent_;
  walk(walk, top, parent ? parent->gameObject()->activeInHierarchy_ : true);

  HookGuard guard;
  for (const Handle<GameObject>& hg : changed) {
    GameObject* start = hg.Get();
    if (!start) continue;
    // Hooks of earlier objects may have changed anything, so each step reads the current state.
    std::vector<Handle<Component>>& comps = scope.lists().components;
    ComponentHandles(*start, comps);
    for (const Handle<Component>& hc : comps) {
      GameObject* g = hg.Get();
      Component* c = hc.Get();
      if (!g || !c || c->gameObject_ != g || c == g->transform_) continue;
      if (g->activeInHierarchy_ && !c->awoken_ && !c->destroying_) {
        c->awoken_ = true;
        c->Awake();
        if (!hc) continue;
      }
      UpdateLive(*c);
    }
  }
}

void World::QueueDestroy(Object* obj, float delay) {
  if (!obj || !obj->isAlive()) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject instead");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->destroying_) return;
    go->destroyPending_ = true;
  }
  destroyQueue.push_back({Handle<Object>(obj), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void World::DestroyNow(Object* obj) {
  if (!obj || !obj->isAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyObjectNow(*go);
  } else if (dynamic_cast<Transform*>(obj)) {
    Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject instead");
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponentNow(*c);
  }
}

void World::DestroyObjectNow(GameObject& top) {
  if (top.destroying_) return;
  // While its hooks run the subtree is frozen: no reparenting in or out, no new components.
  WalkScope scope;
  std::vector<GameObject*>& nodes = scope.lists().nodes;
  CollectSubtree(top, nodes);
  for (GameObject* g : nodes) g->destroying_ = true;

  std::vector<Handle<Component>>& comps = scope.lists().components;
  for (GameObject* g : nodes)
    for (auto& c : g->components_)
      if (c.get() != g->transform_) comps.emplace_back(c.get());

  {
    HookGuard guard;
    for (const Handle<Component>& h : comps)
      if (Component* c = h.Get()) {
        c->destroying_ = true;
        UpdateLive(*c);
      }
    for (const Handle<Component>& h : comps)
      if (Component* c = h.Get(); c && c->awoken_) c->OnDestroy();
  }

  // Hooks may have destroyed components of the subtree; what is left dies now.
  GameObject::NoteStructureChange(top.parentObject());
  RemoveFromParentList(*top.transform_);
  top.transform_->parent_ = nullptr;
  for (GameObject* g : nodes) {
    for (auto& c : g->components_) {
      Unlist(*c);
      ReleaseSlot(*c);
    }
    ReleaseSlot(*g);
    // Move ownership to the zombie list; swap-remove keeps the store compact.
    const size_t index = static_cast<size_t>(g->storeIndex_);
    zombies.push_back(std::move(objects[index]));
    if (index + 1 != objects.size()) {
      objects[index] = std::move(objects.back());
      objects[index]->storeIndex_ = static_cast<int>(index);
    }
    objects.pop_back();
    g->storeIndex_ = -1;
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  GameObject* go = c.gameObject_;
  Handle<Component> h(&c);
  c.destroying_ = true;
  {
    HookGuard guard;
    UpdateLive(c);
    if (h && c.awoken_) c.OnDestroy();
  }
  if (!h) return;  // its object went with it
  Unlist(c);
  ReleaseSlot(c);
  if (!go) return;
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      zombies.push_back(std::move(*it));
      list.erase(it);
      go->ComponentsChanged();
      break;
    }
  }
}

void World::FlushDestroyQueue() {
  // Destroy hooks may queue more; those due now go in the same flush.
  for (int round = 0; round < 64 && !destroyQueue.empty(); ++round) {
    const double now = TimeStateRef().time + 1e-6;
    bool anyDue = false;
    for (const auto& e : destroyQueue)
      if (e.due <= now) {
        anyDue = true;
        break;
      }
    if (!anyDue) break;
    destroyWork.clear();
    destroyWork.swap(destroyQueue);
    for (const auto& e : destroyWork) {
      if (e.due <= now)
        DestroyNow(e.target.Get());
      else if (e.target)
        destroyQueue.push_back(e);
    }
  }
  destroyWork.clear();
}

void World::FreeZombiesIfIdle() {
  if (!inFrame && hookDepth == 0) FreeZombies();
}

void World::FreeZombies() {
  // Destructors of user components may destroy more; keep going until none are left.
  while (!zombies.empty()) {
    std::vector<std::unique_ptr<Object>> doomed;
    doomed.swap(zombies);
    doomed.clear();
    // Objects die every frame: keep the list's storage unless destructors queued more meanwhile.
    if (zombies.empty()) zombies.swap(doomed);
  }
}

void World::Unlist(Component& c) {
  if (c.listIndex_ < 0) return;
  behaviours[static_cast<size_t>(c.listIndex_)] = nullptr;
  c.listIndex_ = -1;
  ++behaviourHoles;
  for (size_t h = 0; h < hookLists.size(); ++h) {
    if (c.hookIndex_[h] < 0) continue;
    hookLists[h][static_cast<size_t>(c.hookIndex_[h])] = nullptr;
    c.hookIndex_[h] = -1;
  }
}

void World::CompactBehaviours() {
  if (behaviourHoles == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < behaviours.size(); ++r) {
    Component* c = behaviours[r];
    if (!c) continue;
    c->listIndex_ = static_cast<int>(w);
    behaviours[w++] = c;
  }
  behaviours.resize(w);
  for (size_t h = 0; h < hookLists.size(); ++h) {
    auto& list = hookLists[h];
    size_t k = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      Component* c = list[r];
      if (!c) continue;
      c->hookIndex_[h] = static_cast<int>(k);
      list[k++] = c;
    }
    list.resize(k);
  }
  behaviourHoles = 0;
}

void World::RunHook(Hook hook) {
  HookGuard guard;
  // Components added during the walk are not visited; destroyed ones leave a null.
  // Only components whose type overrides the hook are listed; the order is the update order.
  const auto& list = hookLists[static_cast<size_t>(hook)];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->live_ || !c->started_) continue;
    switch (hook) {
      case Hook::FixedUpdate:
        c->FixedUpdate();
        break;
      case Hook::Update:
        c->Update();
        break;
      case Hook::LateUpdate:
        c->LateUpdate();
        break;
    }
  }
}

void World::RunStarts() {
  // A queued component that was not live when last walked can only start once one turned live since.
  if (pendingStart.empty() || liveChanges == startsSeen) return;
  startsSeen = liveChanges;
  HookGuard guard;
  size_t w = 0;
  // Starts may add components; they are appended and handled in this same walk.
  for (size_t r = 0; r < pendingStart.size(); ++r) {
    Handle<Component> h = pendingStart[r];
    Component* c = h.Get();
    if (!c) continue;
    if (c->live_) {
      c->started_ = true;
      c->queuedForStart_ = false;
      c->Start();
      continue;
    }
    pendingStart[w++] = h;
  }
  pendingStart.resize(w);
}

void World::RunCallbacks(FramePhase phase, float dt) {
  auto& list = callbacks[static_cast<size_t>(phase)];
  if (list.empty()) return;
  ++callbackWalkDepth;
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].removed) list[i].fn(dt);
  --callbackWalkDepth;
  if (callbackWalkDepth == 0) {
    for (auto& l : callbacks)
      l.erase(std::remove_if(l.begin(), l.end(), [](const CallbackEntry& e) { return e.removed; }), l.end());
    for (auto& [p, entry] : addedWhileWalking) {
      auto& target = callbacks[static_cast<size_t>(p)];
      auto pos = std::upper_bound(target.begin(), target.end(), entry.order,
                                  [](int order, const CallbackEntry& e) { return order < e.order; });
      target.insert(pos, std::move(entry));
    }
    addedWhileWalking.clear();
  }
}

void World::Broadcast(void (*deliver)(Component&, bool), bool value) {
  HookGuard guard;
  const size_t n = behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours[i];
    if (c && c->live_) deliver(*c, value);
  }
}

void World::RemoveFromParentList(Transform& t) {
  if (t.parent_) {
    auto& siblings = t.parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
  } else {
    auto& r = roots();
    auto it = std::find(r.begin(), r.end(), t.gameObject());
    if (it != r.end()) r.erase(it);
  }
}

}  // namespace engine::detail
