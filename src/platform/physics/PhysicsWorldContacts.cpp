// Contacts: the touching pairs of each step gathered from Bullet's manifolds, then Enter/Stay/Exit
// and the trigger hooks delivered to the components of both sides.
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
using namespace physics_detail;

void PhysicsWorld::CollectContacts() {
  Impl& m = *impl_;
  const int n = m.dispatcher.getNumManifolds();
  const int pass = ++m.collectPass;
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* man = m.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
    for (int j = 0; j < man->getNumContacts(); ++j) {
      const btManifoldPoint& pt = man->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      uint64_t id0 = Handle<Collider>(c0).id(), id1 = Handle<Collider>(c1).id();
      const bool swap = id1 < id0;
      PairKey key = swap ? PairKey{id1, id0} : PairKey{id0, id1};
      auto [it, fresh] = m.Find(key);
      PairState& s = it->second;
      // A later sub-step's points replace an earlier one's; the pair itself counts once per step.
      if (s.collectPass != pass) {
        if (!fresh) s.contactsForA.clear();
        s.collectPass = pass;
      }
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      if (fresh) {
        s.a = Handle<Collider>(a);
        s.b = Handle<Collider>(b);
        s.trigger = trigger;
        s.velocityA = a->attachedRigidbody() ? a->attachedRigidbody()->preStepVelocity_ : Vector3::zero;
        s.velocityB = b->attachedRigidbody() ? b->attachedRigidbody()->preStepVelocity_ : Vector3::zero;
      }
      if (trigger) continue;
      // Bullet's normal points from body1 towards body0.
      Vector3 normal = FromBt(pt.m_normalWorldOnB);
      if (swap) normal = normal * -1.0f;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      cp.normal = normal;
      cp.separation = static_cast<float>(pt.getDistance());
      cp.thisCollider = a;
      cp.otherCollider = b;
      s.contactsForA.push_back(cp);
    }
  }
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Every enabled component of the objects involved, walked over a snapshot of handles so a hook
// may destroy or add components.
void Deliver(Collider* self, const Handle<Collider>& other, Phase phase, bool trigger, const Vector3& relVel,
             const std::vector<ContactPoint>& contacts, bool flip, DeliverScratch& scratch) {
  std::vector<Component*>& found = scratch.found;
  found.clear();
  self->gameObject()->GetComponents(found);
  if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
    rb->gameObject()->GetComponents(found);
  std::vector<Handle<Component>>& comps = scratch.comps;
  comps.clear();
  // A type that keeps Component's empty hooks has nothing to be told.
  for (Component* c : found)
    if (c->HasContactHooks(trigger)) comps.emplace_back(c);
  if (comps.empty()) return;
  Collision& col = scratch.col;
  col.collider = nullptr;
  col.rigidbody = nullptr;
  col.gameObject = nullptr;
  col.transform = nullptr;
  col.relativeVelocity = Vector3::zero;
  col.contacts.clear();
  if (!trigger) {
    Collider* o = other.Get();
    col.collider = o;
    col.rigidbody = o->attachedRigidbody();
    col.gameObject = o->gameObject();
    col.transform = col.rigidbody ? col.rigidbody->transform() : o->transform();
    col.relativeVelocity = relVel;
    col.contacts.assign(contacts.begin(), contacts.end());
    for (ContactPoint& cp : col.contacts) {
      if (flip) {
        cp.normal = cp.normal * -1.0f;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
    }
  }
  for (const Handle<Component>& h : comps) {
    Component* c = h.Get();
    Collider* o = other.Get();
    if (!o) return;  // the other side was destroyed by an earlier hook
    if (!c || !c->isActiveAndEnabled()) continue;
    if (trigger) {
      if (phase == Phase::Enter)
        c->OnTriggerEnter(o);
      else if (phase == Phase::Stay)
        c->OnTriggerStay(o);
      else
        c->OnTriggerExit(o);
    } else {
      if (phase == Phase::Enter)
        c->OnCollisionEnter(col);
      else if (phase == Phase::Stay)
        c->OnCollisionStay(col);
      else
        c->OnCollisionExit(col);
    }
  }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
  Impl& m = *impl_;
  // The events are copies, as hooks may change the world; their storage is taken out of the world
  // while they run and put back after, so the buffers live on without ever being shared.
  std::vector<Impl::Event> events = std::move(m.events);
  size_t count = 0;
  auto add = [&events, &count](Phase phase, const PairState& s) {
    if (count == events.size()) events.emplace_back();
    Impl::Event& e = events[count++];
    e.phase = static_cast<int>(phase);
    e.state = s;  // copy-assigned: the contact buffer keeps its capacity
  };
  for (auto& [key, s] : m.current) add(m.previous.count(key) ? Phase::Stay : Phase::Enter, s);
  for (auto& [key, s] : m.previous)
    if (!m.current.count(key)) add(Phase::Exit, s);
  m.Recycle(m.previous);
  std::swap(m.previous, m.current);
  DeliverScratch scratch = std::move(m.deliverScratch);
  for (size_t i = 0; i < count; ++i) {
    const PairState& s = events[i].state;
    const auto phase = static_cast<Phase>(events[i].phase);
    if (Collider* a = s.a.Get(); a && s.b.Get())
      Deliver(a, s.b, phase, s.trigger, s.velocityB - s.velocityA, s.contactsForA, false, scratch);
    if (Collider* b = s.b.Get(); b && s.a.Get())
      Deliver(b, s.a, phase, s.trigger, s.velocityA - s.velocityB, s.contactsForA, true, scratch);
  }
  m.deliverScratch = std::move(scratch);
  m.events = std::move(events);
}

}  // namespace engine
