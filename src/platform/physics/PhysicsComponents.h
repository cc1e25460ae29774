#pragma once

namespace engine {

// Registers the physics component types by name (Rigidbody, the colliders, WheelCollider) so content
// can name them. Calling it again does nothing.
void RegisterPhysicsComponents();

}  // namespace engine
