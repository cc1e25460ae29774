/*
 * Carries one shot from launch to hit, in one of four ways chosen by the bullet row's type. Init
 * picks the rows, counts the shot and sets up the movement: a tween for Straight, a rigidbody for
 * Grenade, helper nodes steered by Update for Tracking, a stretched beam with timed damage for
 * Line. Triggers, collisions and beam ticks lead to Hurt, which takes the damage, keeps the
 * statistics and pays for kills. isDestroy is set when the shot ends itself; Update and the hit
 * callbacks then do nothing until the object is gone.
 */
#include "game/weapons/Bullet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core/Layers.h"
#include "game/data/GameDataManager.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponHit.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;

void SetLayer(engine::GameObject* g, const char* name) {
  if (const int layer = Layers::NameToLayer(name); layer >= 0) g->SetLayer(layer);
}

void SetTrigger(engine::GameObject* g, bool trigger) {
  if (auto* collider = g->GetComponent<engine::Collider>()) collider->SetIsTrigger(trigger);
}

engine::Transform* LevelNode() {
  return LevelRuntime::Instance ? LevelRuntime::Instance->transform() : nullptr;
}

// The table's row when `row` is it or matches it in all a shot reads of it.
const BulletBean* TableRow(const BulletBean& row) {
  // Only the table's own object counts here; any other row, even an equal one, is copied by Init.
  const BulletBean* t = GameDataManager::Instance().BulletContainer.GetBean(row.id());
  return t == &row ? t : nullptr;
}
const WeaponBean* TableRow(const WeaponBean& row) {
  const WeaponBean* t = GameDataManager::Instance().WeaponContainer.GetBean(row.id());
  if (!t) return nullptr;
  if (t == &row) return t;
  // The rate is compared bit by bit. A weapon field that hits start to read must be added to this
  // comparison, or a changed copy would pass for the table's row.
  const float a = t->robotHurtAddRate(), b = row.robotHurtAddRate();
  const bool same = t->hitSound() == row.hitSound() && t->hitEftPrefabPath() == row.hitEftPrefabPath() &&
                    std::memcmp(&a, &b, sizeof a) == 0;
  return same ? t : nullptr;
}

}  // namespace

const BulletBean Bullet::kNoBullet{};
const WeaponBean Bullet::kNoWeapon{};

void Bullet::Init(const BulletBean& row, Weapon* owner, const Vector3& targetDir, bool robot, float add,
                  engine::Transform* fireNode, engine::GameObject* flash) {
  // A shot per gun every few frames: copying its rows would cost more than the rest of its set-up.
  if (const BulletBean* t = TableRow(row)) {
    // cfg points either into the table or at ownCfg_, so ownCfg_ must live as long as cfg is read.
    cfg = t;
    ownCfg_.reset();
  } else {
    ownCfg_ = std::make_unique<BulletBean>(row);
    cfg = ownCfg_.get();
  }
  weapon = owner;
  isRobot = robot;
  fireEft = flash;
  Car* car = owner ? owner->car.Get() : nullptr;
  shooter = car;
  isShowCase = car && car->isShowCase();
  isHost = owner && owner->isHost;
  if (owner) {
    if (const WeaponBean* t = TableRow(owner->cfg)) {
      weaponCfg = t;
      ownWeaponCfg_.reset();
    } else {
      ownWeaponCfg_ = std::make_unique<WeaponBean>(owner->cfg);
      weaponCfg = ownWeaponCfg_.get();
    }
    // Hits read this copy and weaponCfg, not the weapon, so a later change of its level does not
    // alter a shot in flight.
    levelEffectValue = owner->levelCfg.effectValue();
    initTarget = owner->target;
  }
  bulletParent = transform()->parent();
  // The upper limit for every type; a hit or a lost target can end the shot sooner.
  engine::Destroy(gameObject(), cfg->maxLifeTime());
  // Counted before the type is handled, so a tracking shot that finds no target still counts as
  // fired.
  if (LevelRuntime::Instance && !isShowCase)
    ++LevelRuntime::Instance->statistics.ShotsOf(weaponCfg->id(), isHost).shots;
  if (initTarget) targetPos = initTarget->position();
  hurtAdd = add;

  const Vector3 carVel = car ? car->velocity() : Vector3::zero;
  const float life = cfg->maxLifeTime();
  switch (cfg->type()) {
    case BulletType::Straight: {
      SetLayer(gameObject(), "Bullet");
      // The shot inherits the car's forward speed.
      moveVec = targetDir.normalized() * cfg->speed() * life + Vector3(0, 0, carVel.z * life);
      if (targetDir.magnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(targetDir));
      engine::Tweens::MoveBy(transform(), moveVec, life).SetEase(engine::Ease::Linear);
      SetTrigger(gameObject(), true);
      break;
    }
    case BulletType::Tracking:
      InitTracking(carVel);
      break;
    case BulletType::Grenade: {
      SetLayer(gameObject(), "ShouLei");
      if (targetDir.magnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(targetDir));
      SetTrigger(gameObject(), false);
      if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(targetDir.normalized() * cfg->speed() + Vector3(0, 0, carVel.z));
        // Thrown from the roof over its own car, it must not bounce off that car on the way out.
        leavingShooter_ = car != nullptr;
        if (leavingShooter_) body->SetDetectCollisions(false);
      }
      break;
    }
    case BulletType::Line:
      InitBeam(fireNode);
      break;
  }
}

// Builds a chain of nodes: follow moves in z with the target, trace flies the path inside follow,
// and the shot circles on trace. Steering within the target's moving frame lets the shot close in
// whatever speed both cars share.
void Bullet::InitTracking(const Vector3& shooterVel) {
  engine::Transform* tracked = initTarget.Get();
  if (!tracked) {
    isDestroy = true;
    engine::Destroy(gameObject());
    return;
  }
  SetLayer(gameObject(), "Bullet");
  engine::GameObject* follow = engine::GameObject::Create("bulletFollowTarget", LevelNode());
  follow->transform()->SetPosition({0, 0, tracked->position().z});
  bulletFollowTarget = follow->transform();

  Vector3 carVel = shooterVel;
  // Speed relative to the target, since follow already carries the target's motion: a shooter at
  // 30 and a target at 20 leave 10.
  if (auto* body = tracked->GetComponent<engine::Rigidbody>()) carVel.z -= body->velocity().z;
  if (isShowCase) carVel = Vector3::zero;
  traceVel = transform()->forward() * cfg->speed() + carVel;

  engine::GameObject* trace = engine::GameObject::Create("trace");
  trace->transform()->SetPosition(transform()->position());
  if (traceVel.magnitude() > 1e-6f) trace->transform()->SetRotation(Quaternion::LookRotation(traceVel));
  transform()->SetParent(trace->transform(), true);
  trace->transform()->SetParent(follow->transform(), true);
  traceNode = trace->transform();

  trackRotateAngle = engine::Random::Range(0.0f, 350.0f);
  tarckRotateDir = engine::Random::Range(-10.0f, 10.0f) < 0 ? -1.0f : 1.0f;
  // In follow's space, like the later position it is compared with in UpdateTracking.
  traceBulletOldPos = trace->transform()->localPosition();
  if (Car* car = shooter.Get()) {
    engine::Transform* space = car->particleTraceNode();
    for (auto* particles : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
      if (particles->simulationSpace == engine::ParticleSystemSimulationSpace::Custom)
        particles->customSimulationSpace = space;
  }
  traceShakeRange = engine::Random::Range(2.0f, 4.0f);
  traceShakeSpeed = engine::Random::Range(120.0f, 210.0f);
}

void Bullet::InitBeam(engine::Transform* fireNode) {
  if (fireNode) {
    transform()->SetParent(fireNode, true);
    transform()->SetPosition(fireNode->position());
  }
  if (!cfg->hitEftPrefabPath().empty())
    lineBulletHitEft = ResHelper::PlayEffect(cfg->hitEftPrefabPath(), LevelNode(), transform()->position(),
                                             cfg->maxLifeTime());
  const float interval = cfg->lineBulletHurtInterval();
  if (interval <= 0) {
    engine::Log::Errorf("bullet {}: beam hurt interval {} is not positive", cfg->id(), interval);
    // The beam still shows and follows its target but does no damage.
    return;
  }
  // The small margin keeps e.g. 0.9 / 0.3 from rounding down to two hits.
  const int count = static_cast<int>(cfg->maxLifeTime() / interval + 1e-4f);
  if (count <= 0) return;
  // The handle turns empty once the shot is destroyed, so a late tick stops at the first test.
  engine::Tweens::Repeat(gameObject(), interval, count, [self = engine::Handle<Bullet>(this)] {
    if (!self || self->isDestroy || !self->initTarget) return;
    self->Hurt(self->initTarget->gameObject()->GetComponentInParent<Car>());
  });
}

void Bullet::Update() {
  if (isDestroy) return;
  if (leavingShooter_) UpdateLeavingShooter();
  if (cfg->type() == BulletType::Tracking) UpdateTracking();
  if (cfg->type() == BulletType::Line) UpdateBeam();
}

void Bullet::UpdateLeavingShooter() {
  Car* car = shooter.Get();
  auto* body = GetComponent<engine::Rigidbody>();
  bool clear = car == nullptr;
  if (!clear) {
    // Over the car is not yet clear of it: a shell thrown down at a target beyond the car would
    // still land on it. Clear is outside the car's footprint.
    const engine::Collider* own = GetComponent<engine::Collider>();
    engine::Bounds shell = own ? own->bounds() : engine::Bounds{transform()->position(), Vector3::zero};
    // Stretched up and down so that only overlap in x and z matters: a shell 3 units above the
    // roof still counts as over the car.
    shell.extents.y = 1e6f;
    clear = true;
    for (const engine::Collider* c : car->GetComponentsInChildren<engine::Collider>(false))
      if (c->enabled() && !c->isTrigger() && c->bounds().Intersects(shell)) clear = false;
  }
  if (!clear) return;
  leavingShooter_ = false;
  if (body) body->SetDetectCollisions(true);
}

void Bullet::UpdateTracking() {
  engine::Transform* follow = bulletFollowTarget.Get();
  engine::Transform* trace = traceNode.Get();
  if (!follow || !trace) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* tracked = initTarget.Get();
  // Once the target is gone, follow stands still and targetPos keeps the last aim; the shot flies
  // on and ends within 5 units of it. A showcase shot keeps the aim taken in Init.
  if (tracked && !isShowCase) {
    follow->SetPosition({0, 0, tracked->position().z});
    targetPos = tracked->position() + Vector3::up;
  }
  const Vector3 localTarget = follow->InverseTransformPoint(targetPos);
  const Vector3 desired = (localTarget - trace->localPosition()).normalized();
  // At 60 frames per second about 0.12 of the gap closes each frame; the clamp stops a frame
  // longer than 1/7 second from overshooting.
  traceVel += (desired * cfg->speed() - traceVel) * engine::Mathf::Clamp01(7.0f * dt);
  trace->SetLocalPosition(trace->localPosition() + traceVel * dt);

  const float d = Vector3::Distance(trace->position(), targetPos);
  if (d < 5 && !tracked) {
    isDestroy = true;
    engine::Destroy(gameObject());
    return;
  }
  if (traceVel.magnitude() > 1e-6f) trace->SetRotation(Quaternion::LookRotation(traceVel));
  traceOffsetDistanceLerpTime = engine::Mathf::Lerp(traceOffsetDistanceLerpTime, 7.0f * dt, 6.0f * dt);
  // The radius aims at half the distance, at most 4: 3 at 6 units, 4 from 8 units on.
  traceOffsetDistance =
      engine::Mathf::Lerp(traceOffsetDistance, std::min(0.5f * d, 4.0f), traceOffsetDistanceLerpTime);
  // Circles around a point r above the trace path; the circle shrinks as the missile closes in.
  const Vector3 o = (Quaternion::AngleAxis(trackRotateAngle, Vector3::forward) * Vector3::right).normalized();
  const float r = traceOffsetDistance;
  // Angle 0 gives (r, r), 90 gives (0, 2r) and 270 gives (0, 0), so the circle touches the trace
  // path at its lowest point.
  transform()->SetLocalPosition({o.x * r, r + o.y * r, 0});
  const Vector3 now = follow->InverseTransformPoint(transform()->position());
  // Measured in follow's space, the movement leaves out the target's own travel, so the shot faces
  // along its approach.
  const Vector3 moved = follow->TransformDirection(now - traceBulletOldPos);
  if (moved.magnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(moved));
  traceBulletOldPos = now;
  trackRotateAngle += tarckRotateDir * dt * traceShakeSpeed;
  if (trackRotateAngle > 360) trackRotateAngle -= 360;
}

void Bullet::UpdateBeam() {
  engine::Transform* tracked = initTarget.Get();
  if (!tracked) {
    isDestroy = true;
    engine::Destroy(gameObject());
    if (fireEft) engine::Destroy(fireEft.Get());
    if (lineBulletHitEft) engine::Destroy(lineBulletHitEft.Get());
    return;
  }
  const Vector3 p = tracked->TransformPoint({0, 0.9f, 0.1f});
  const Vector3 span = p - transform()->position();
  const float parentScale = transform()->parent() ? transform()->parent()->lossyScale().z : 1.0f;
  // Makes the world scale in z equal the distance: 12 units under a parent scaled by 2 give a
  // local scale of 6.
  transform()->SetLocalScale({1, 1, parentScale != 0 ? span.magnitude() / parentScale : span.magnitude()});
  if (span.magnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(span));
  if (engine::GameObject* flash = fireEft.Get()) flash->transform()->SetRotation(transform()->rotation());
  if (engine::GameObject* end = lineBulletHitEft.Get()) end->transform()->SetPosition(p);
}

void Bullet::OnTriggerEnter(engine::Collider* other) {
  if (isDestroy || !other || cfg->type() == BulletType::Grenade) return;
  Car* victim = other->GetComponentInParent<Car>();
  // Same side means no hit: the player's shots ignore the player's car, and the other cars' shots
  // ignore each other.
  if (!victim || victim->isHost() == isHost) return;
  Hurt(victim);
  ResHelper::PlayEffect(cfg->hitEftPrefabPath(), transform()->position(), 1.5f);
  engine::Tweens::Kill(gameObject());
  isDestroy = true;
  engine::Destroy(gameObject());
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
  if (isDestroy || cfg->type() != BulletType::Grenade || !collision.collider) return;
  Car* victim = collision.collider->GetComponentInParent<Car>();
  // Anything but an opposing car is ignored, so the grenade carries on until it meets one or its
  // lifetime ends.
  if (!victim || victim->isHost() == isHost) return;
  Hurt(victim);
  if (victim->isHost() && weaponCfg->hitSound() != 0) ResHelper::PlaySound(weaponCfg->hitSound());
  ResHelper::PlayEffect(weaponCfg->hitEftPrefabPath(), transform()->position(), 1.5f);
  isDestroy = true;
  engine::Destroy(gameObject());
}

void Bullet::Hurt(Car* victim) {
  // The fraction is cut off: (10 + 5) x 1.5 gives 22.
  const int damage =
      static_cast<int>((levelEffectValue + hurtAdd) * (isRobot ? weaponCfg->robotHurtAddRate() : 1.0f));
  if (!victim || victim->IsDead()) return;
  // Read before SubHP, as PayKill needs the place even if the car is gone afterwards.
  const Vector3 victimPos = victim->transform()->position();
  const engine::Handle<Car> victimHandle(victim);
  victim->SubHP(damage);
  if (LevelRuntime::Instance && !isShowCase) {
    ShotCount& count = LevelRuntime::Instance->statistics.ShotsOf(weaponCfg->id(), isHost);
    count.damage += damage;
    // A beam can hurt several times but counts as one hit: three ticks of 10 add 30 damage and 1
    // hit.
    if (!hitCounted) ++count.hits;
    hitCounted = true;
  }
  if (isHost || victim->isHost()) WeaponHit::SendHurtMessage(victim, damage);
  const bool dead = !victimHandle || victim->IsDead();
  if (isHost && dead && shooter) WeaponHit::PayKill(*shooter, victimPos, false);
}

void Bullet::OnDestroy() {
  // follow is not a child of the shot and would outlive it; trace hangs under follow and goes with
  // it.
  if (engine::Transform* follow = bulletFollowTarget.Get()) engine::Destroy(follow->gameObject());
}

}  // namespace game
