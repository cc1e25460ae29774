#pragma once
// The player's car. Besides what every car does it takes the battle scene's steering writes and
// shoves the computer cars it runs into: they lose control and are pushed aside (or forward when
// they are straight ahead), while the player's car is kept from riding up on them.
#include <cstdint>
#include <vector>

#include "game/vehicles/Car.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace engine {
class Collider;
class Collision;
}  // namespace engine

namespace game {

class CarAI;

class CarHost : public Car {
 public:
  CarHost() { isHost_ = true; }

  // Above these squared impact speeds a shove moves the steering target and sounds (hard), or shows
  // the crash effect (effect).
  static constexpr float kHardShove = 20;
  static constexpr float kEffectShove = 5;
  static constexpr int kShoveSoundId = 1001;
  static constexpr const char* kCrashEffect = "Effect/ITO/pengzhuang";
  static constexpr float kCrashEffectLifetime = 1.5f;

  engine::Vector3 cacheCurRigVel;  // velocity at the end of the last physics step

  // What the first contact with a computer car does to it and to the host.
  struct Shove {
    engine::Vector3 otherVelocity;  // the computer car's new velocity
    float outOfControlTime = 0;     // given to its OnOutControlEnter
    float targetXDelta = 0;         // added to the host's steering target
    bool sound = false;
    bool effect = false;
  };
  // relativeVelocity: the collision's; otherLocal: the computer car's position in the host's frame.
  static Shove BeginShove(const engine::Vector3& relativeVelocity, const engine::Vector3& otherLocal,
                          const engine::Vector3& otherVelocity);
  // While the contact lasts: a car straight ahead is nudged forward.
  static engine::Vector3 StayPush(const engine::Vector3& otherLocal, const engine::Vector3& otherVelocity);
  // The host's vertical speed after a contact: cut when the contact lifts it, unless both cars fly.
  static float DampedBounceY(float hostVelocityY, float cachedVelocityY, bool hostFlying, bool otherFlying);

  void Stop(bool keepVel) override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;

  // Bounce damping against one computer car (AdjustCarCollisionVelY).
  void AdjustCarCollisionVelY(CarAI& carAI);

  // World z range of the car's colliders (lo > hi when it has none), for the computer cars' probes
  // that look only for this car. The colliders are listed again when the scene's make-up changed and
  // measured again when the physics world did.
  struct ZSpan {
    float lo = 0, hi = 0;
  };
  ZSpan ColliderZSpan();

 private:
  static CarAI* ComputerCarOf(const engine::Collision& collision);

  std::vector<engine::Handle<engine::Collider>> spanColliders_;
  uint64_t spanStructure_ = 0, spanEpoch_ = 0;
  bool spanListed_ = false, spanMeasured_ = false;
  ZSpan span_;
};

}  // namespace game
