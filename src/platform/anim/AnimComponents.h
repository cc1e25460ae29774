#pragma once
// Registers the animation and effect component types by name (Animator, Animation,
// ParticleSystem, LineRenderer, TrailRenderer, TextMesh) so content can name them. Idempotent.
namespace engine {

void RegisterAnimComponents();

}  // namespace engine
