/*
 * Turns one ram by a car into a spray of loose wreck pieces. The collision handler filters
 * contacts and hands the car to Burst, which latches itself, moves the pieces out of the vehicle,
 * throws them, and destroys what is left. Camera shake and haptics are added for the host's car.
 */
#include "game/level/walkers/MapPropsVehicle.h"

#include <vector>

#include "game/core/GameObjectExtension.h"
#include "game/level/CameraRig.h"
#include "game/level/LevelRuntime.h"
#include "game/res/ResHelper.h"
#include "game/vehicles/Car.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void MapPropsVehicle::Awake() {
  if (!LevelRuntime::Instance) return;
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
}

void MapPropsVehicle::OnCollisionEnter(const engine::Collision& collision) {
  // The body is dynamic from Awake on, so contacts can arrive before the prop runs; they must not
  // burst it.
  if (!isRunning() || burst_ || collision.gameObject == nullptr) return;
  if (const Car* car = GameObjectExtension::BodyObjectOf(collision)->GetComponent<Car>()) Burst(*car);
}

void MapPropsVehicle::Burst(const Car& car) {
  burst_ = true;
  if (car.isHost()) {
    CameraRig::Shake();
    ResHelper::Haptic(engine::HapticImpulse::Medium);
  }
  LevelRuntime* runtime = LevelRuntime::Instance.Get();
  engine::Transform* wreckRoot = runtime ? runtime->deadModelRoot.Get() : nullptr;
  const engine::Vector3 carVelocity = car.velocity();

  // Copied: moving a piece away changes the child list.
  const std::vector<engine::Transform*> pieces = transform()->children();
  // Only direct children become pieces; whatever hangs below one travels with it.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    engine::GameObject* piece = (*it)->gameObject();
    if (engine::Collider* collider = piece->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    // Taken out of the vehicle first, so that destroying it below leaves the piece in the world.
    piece->transform()->SetParent(wreckRoot, true);
    GameObjectExtension::SetLayer(piece, "Dead", false);
    engine::Rigidbody* body = GameObjectExtension::GetOrAddComponent<engine::Rigidbody>(piece);
    // Without a body the piece stays where it was put, already detached and on the "Dead" layer.
    if (body == nullptr) continue;
    body->SetMass(kPieceMass);
    body->SetDrag(kPieceDrag);
    body->SetAngularDrag(kPieceAngularDrag);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    const float vx = engine::Random::Range(-2.0f, 2.0f);
    const float vy = engine::Random::Range(0.0f, 4.0f);
    const float vz = engine::Random::Range(5.0f, 20.0f);
    // The scatter is along world axes: a car at (0, 0, 30) gives pieces a z speed of 35 to 50, so
    // they start out faster than the car.
    body->SetVelocity(carVelocity + engine::Vector3(vx, vy, vz));
    const float wx = engine::Random::Range(-kPieceSpin, kPieceSpin);
    const float wy = engine::Random::Range(-kPieceSpin, kPieceSpin);
    const float wz = engine::Random::Range(-kPieceSpin, kPieceSpin);
    // The body's angular speed limit keeps the spin sane; the draw picks its axis.
    body->SetAngularVelocity({wx, wy, wz});
  }

  engine::Transform* effectParent = runtime ? runtime->transform() : nullptr;
  ResHelper::PlayEffect(kEffectPath, effectParent, transform()->position(), kEffectLifetime);
  engine::Destroy(gameObject());
}

}  // namespace game
