// One fixed step: wheels, Bullet's step (cut into parts for fast wheels), poses written back.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace engine {
using namespace physics_detail;

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  Sync();
  // Over a copy: a wheel's forces touch nothing in the lists, but stay safe if that changes.
  std::vector<WheelCollider*>& wheels = m.wheelScratch;
  wheels.assign(m.wheels.begin(), m.wheels.end());
  // Nothing changes the hierarchy inside a step: each wheel's body and the number of wheels
  // sharing its weight are found once.
  for (WheelCollider* w : wheels) w->stepBody_ = w->attachedRigidbody();
  for (WheelCollider* w : wheels) {
    w->stepWheels_ = 0;
    if (w->stepBody_)
      for (WheelCollider* other : wheels) w->stepWheels_ += other->stepBody_ == w->stepBody_ ? 1 : 0;
  }
  struct EndOfStep {
    PhysicsWorld* world;
    std::vector<WheelCollider*>& wheels;
    ~EndOfStep() {
      for (WheelCollider* w : wheels) w->stepBody_ = nullptr;
      world->RefreshBodyBounds();
      // Bullet moved bodies (and kinematic ones through their sub-step poses): the next query looks.
      world->queryFresh_ = false;
      ++world->queryEpoch_;
    }
  } endOfStep{this, wheels};
  // Contacts of this step, keyed by collider pair so compound parts report separately.
  m.Recycle(m.current);
  const int n = dt > 0.0f ? WheelSubSteps(dt) : 1;
  if (n == 1) {
    for (WheelCollider* w : wheels) w->Simulate(dt);
    if (dt > 0.0f) m.world.stepSimulation(dt, 0);
    ++m.treeRevision;
    m.PutStaticsToSleep();
    WriteBack(true);
    CollectContacts();
    return;
  }
  // Kinematic bodies travel to their target in even parts, so Bullet derives the same velocity in
  // every sub-step instead of one jump and a standstill.
  struct Kinematic {
    btRigidBody* body;
    btTransform from, to;
  };
  // Steps are never nested, so the per-step lists keep their storage across steps.
  thread_local std::vector<Kinematic> kinematic;
  kinematic.clear();
  for (Rigidbody* b : m.bodies)
    if (b->isKinematic_ && b->inWorld_)
      kinematic.push_back(
          {b->body_.get(), b->body_->getInterpolationWorldTransform(), b->body_->getWorldTransform()});
  // Bullet clears the accumulated forces after every step; what code added for this fixed step
  // (engines, wind, explosions as forces) must push through all of its parts, not the first only.
  struct Pushed {
    btRigidBody* body;
    btVector3 force, torque;
  };
  thread_local std::vector<Pushed> pushed;
  pushed.clear();
  for (Rigidbody* b : m.bodies) {
    if (b->isKinematic_ || !b->inWorld_) continue;
    const btVector3 f = b->body_->getTotalForce(), tq = b->body_->getTotalTorque();
    if (!f.isZero() || !tq.isZero()) pushed.push_back({b->body_.get(), f, tq});
  }
  const float h = dt / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    if (i > 0)
      for (const Pushed& p : pushed) {
        p.body->applyCentralForce(p.force);
        p.body->applyTorque(p.torque);
      }
    const btScalar t0 = btScalar(i) / btScalar(n), t1 = btScalar(i + 1) / btScalar(n);
    for (const Kinematic& k : kinematic) {
      auto at = [&k](btScalar t) {
        return btTransform(k.from.getRotation().slerp(k.to.getRotation(), t),
                           k.from.getOrigin().lerp(k.to.getOrigin(), t));
      };
      k.body->setInterpolationWorldTransform(at(t0));
      k.body->setWorldTransform(at(t1));
    }
    for (WheelCollider* w : wheels) w->Simulate(h);
    m.world.stepSimulation(h, 0);
    ++m.treeRevision;
    m.PutStaticsToSleep();
    const bool last = i == n - 1;
    WriteBack(last);
    // The next sub-step's wheels cast from where the bodies are now, and what rides on them follows;
    // their queries see a world that has changed.
    if (!last) SyncColliderObjects();
    ++queryEpoch_;
    CollectContacts();
  }
}

int PhysicsWorld::WheelSubSteps(float dt) const {
  float needed = 1.0f;
  for (WheelCollider* w : impl_->wheels) {
    Rigidbody* rb = w->stepBody_ ? w->stepBody_ : w->attachedRigidbody();
    if (!rb || rb->isKinematic_ || !w->isActiveAndEnabled()) continue;
    const Vector3 top = w->transform()->TransformPoint(w->center);
    const float travel = rb->GetPointVelocity(top).magnitude() * dt;
    const float step = kWheelTravelRadii * std::max(1e-3f, w->radius);
    if (std::isfinite(travel)) needed = std::max(needed, std::ceil(travel / step));
  }
  return static_cast<int>(std::min(needed, static_cast<float>(kMaxWheelSubSteps)));
}

void PhysicsWorld::WriteBack(bool final) {
  for (Rigidbody* b : impl_->bodies) {
    Transform* t = b->transform();
    if (b->isKinematic_) {
      if (!final) continue;
      if (b->hasMoveTarget_) t->SetPositionAndRotation(b->movePosition_, b->moveRotation_);
      b->hasMoveTarget_ = false;
    } else {
      b->ClampSpin();
      Vector3 p;
      Quaternion q;
      b->ObjectPose(b->body_->getWorldTransform(), p, q);
      t->SetPositionAndRotation(p, q);
    }
    b->syncedPosition_ = t->position();
    b->syncedRotation_ = t->rotation();
  }
}

void PhysicsWorld::RefreshBodyBounds() {
  // Bullet updates the bounds at the start of its next step; queries until then must see where the
  // bodies went.
  for (Rigidbody* b : impl_->bodies)
    if (b->inWorld_ && !b->isKinematic_ && b->body_->isActive()) impl_->UpdateBounds(b->body_.get());
}

}  // namespace engine
