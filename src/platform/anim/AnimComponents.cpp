/*
 * Makes the animation and effect components available to content by name. For each type a table of
 * fields ties a content key to a member or a setter, some with a range or a check, and the
 * registry then ties the type name to the C++ class. The two steps have separate guards, so
 * repeating the registration changes nothing. A type name has to be spelled the same in both
 * places.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/LineRenderer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TextMesh.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/res/ComponentFields.h"
#include "platform/res/Resources.h"

namespace engine {
namespace {

// Goes through SetEnabled instead of writing a member, which is why it is a Property and not a
// plain Field.
template <class T>
FieldInfo EnabledField() {
  return Property<T, bool>("enabled", [](T& c, bool v) { c.SetEnabled(v); });
}

void DeclareFields() {
  // The check loads the controller (cached), so a missing one is reported with the prefab's place
  // and the animator keeps no states rather than half of them.
  ComponentFields::Declare(
      "Animator",
      {Property<Animator, std::string>(
           "controller",
           [](Animator& a, const std::string& path) {
             // A controller that fails to load leaves the animator as it was; the message comes
             // from the check below, not from this setter.
             if (auto c = Resources::LoadAnimatorController(path)) c->ApplyTo(a);
           },
           [](const std::string& path) {
             // An empty string means the value is accepted; other text is the reason it is
             // refused.
             return Resources::LoadAnimatorController(path) ? std::string()
                                                            : "animator controller " + path + " not loaded";
           }),
       Field("applyRootMotion", &Animator::applyRootMotion), EnabledField<Animator>(),
       Field("speed", &Animator::speed), Field("lookAtNode", &Animator::lookAtNode),
       Field("leftHandNode", &Animator::leftHandNode), Field("rightHandNode", &Animator::rightHandNode),
       Field("leftFootNode", &Animator::leftFootNode), Field("rightFootNode", &Animator::rightFootNode)});

  ComponentFields::Declare(
      "Animation",
      {Property<Animation, std::vector<std::string>>(
           "clips",
           [](Animation& a, const std::vector<std::string>& paths) {
             // Clips are added in the order content lists them, which matters because the first
             // one added becomes the default unless "clip" names another. A clip that fails to
             // load is logged and skipped, so with the first of three missing, the second becomes
             // the default.
             for (const auto& path : paths) {
               if (auto clip = Resources::LoadAnimationClip(path))
                 a.AddClip(std::move(clip));
               else
                 Log::Errorf("Animation on object {}: clip {} not loaded; skipped", a.name(), path);
             }
           }),
       Property<Animation, std::string>("clip",
                                        [](Animation& a, const std::string& n) { a.SetDefaultClip(n); }),
       Field("playAutomatically", &Animation::playAutomatically), Field("wrapLoop", &Animation::wrapLoop),
       EnabledField<Animation>()});

  using P = ParticleSystem;
  // The lower bounds keep durations, sizes and rates from being negative. startSpeed has no bound,
  // so a negative speed is accepted.
  ComponentFields::Declare(
      "ParticleSystem",
      {Field("duration", &P::duration, AtLeast(0.0f)), Field("loop", &P::looping),
       Field("playOnAwake", &P::playOnAwake), Field("startLifetime", &P::startLifetime, AtLeast(0.0f)),
       Field("startSpeed", &P::startSpeed), Field("startSize", &P::startSize, AtLeast(0.0f)),
       Field("startColor", &P::startColor), Field("emissionRate", &P::emissionRate, AtLeast(0.0f)),
       Field("maxParticles", &P::maxParticles, IntIn(0, 100000)),
       Property<P, int>(
           "simulationSpace",
           [](P& p, int v) {
             // Content gives a number: 1 is World and 0 is Local.
             p.simulationSpace =
                 v == 1 ? ParticleSystemSimulationSpace::World : ParticleSystemSimulationSpace::Local;
           },
           IntIn(0, 1)),
       Field("additive", &P::additive), Field("sizeOverLifetime", &P::sizeOverLifetime, AtLeast(0.0f)),
       Field("stretch", &P::stretch, AtLeast(0.0f)), EnabledField<P>()});

  // Content has a single width and a single colour, each written to both ends of the line, so a
  // tapering or fading line has to be set up in code.
  ComponentFields::Declare(
      "LineRenderer",
      {Property("positions", &LineRenderer::SetPositions),
       Property<LineRenderer, float>(
           "width", [](LineRenderer& l, float w) { l.startWidth = l.endWidth = w; }, AtLeast(0.0f)),
       Property<LineRenderer, Color>("color",
                                     [](LineRenderer& l, const Color& c) { l.startColor = l.endColor = c; }),
       EnabledField<LineRenderer>()});

  // As with the line, one width and one colour fill both ends of the trail.
  ComponentFields::Declare(
      "TrailRenderer",
      {Field("time", &TrailRenderer::time, AtLeast(0.0f)),
       Property<TrailRenderer, float>(
           "width", [](TrailRenderer& t, float w) { t.startWidth = t.endWidth = w; }, AtLeast(0.0f)),
       Field("emitting", &TrailRenderer::emitting),
       Property<TrailRenderer, Color>(
           "color", [](TrailRenderer& t, const Color& c) { t.startColor = t.endColor = c; }),
       EnabledField<TrailRenderer>()});

  // Anchor and alignment are cast straight from the content's number to the enum. Reordering
  // either enum would change the meaning of existing content, and a new last value also needs a
  // wider range here.
  ComponentFields::Declare(
      "TextMesh",
      {Field("text", &TextMesh::text), Field("characterSize", &TextMesh::characterSize, AtLeast(0.0f)),
       Field("fontSize", &TextMesh::fontSize, IntIn(0, 1000)), Field("lineSpacing", &TextMesh::lineSpacing),
       Field("color", &TextMesh::color),
       Property<TextMesh, int>(
           "anchor", [](TextMesh& t, int v) { t.anchor = static_cast<TextAnchor>(v); }, IntIn(0, 8)),
       Property<TextMesh, int>(
           "alignment", [](TextMesh& t, int v) { t.alignment = static_cast<TextAlignment>(v); }, IntIn(0, 2)),
       EnabledField<TextMesh>()});
}

}  // namespace

// Each guard tests one Animator entry on behalf of all six types. A new type therefore belongs
// inside both guarded steps, its fields in DeclareFields and its class in the list below, or it
// will be only half known to content.
void RegisterAnimComponents() {
  // Once only: a prefab copy being built holds pointers into the field table.
  if (!ComponentFields::Find("Animator", "controller")) DeclareFields();
  // Checked apart from the fields, so whichever of the two steps is still open gets done.
  if (ComponentRegistry::IsRegistered("Animator")) return;
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<Animation>("Animation");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
  ComponentRegistry::Register<TextMesh>("TextMesh");
}

}  // namespace engine
