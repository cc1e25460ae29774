#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LineRenderer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TextMesh.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() {
  if (ComponentRegistry::IsRegistered("Animator")) return;
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<Animation>("Animation");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
  ComponentRegistry::Register<TextMesh>("TextMesh");
}

}  // namespace engine
