/*
 * Plays keyframed data on a component and its children by turning a time into property values and
 * writing them to the targets. Play resolves the tracks' targets, applies time 0 and hands one
 * value tween to the tween runner; the tween's steps call Apply, which samples the tracks, and its
 * end calls Complete. Seek takes the same resolve and apply path without starting a tween.
 * ResolveTargets has to run before Apply, because Apply walks only the list built there.
 */
#include "platform/ui/Transition.h"

#include <algorithm>
#include <type_traits>

#include "platform/tween/Tweens.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITextField.h"

namespace engine::ui {
namespace {

// Value of one property at `time`: held before its first key and after its last, eased in between
// by the ease of the key that ends the segment.
template <class T, class Get>
std::optional<T> Sample(const std::vector<TransitionKey>& keys, float time, Get get) {
  // Relies on keys sorted by time, which the constructor ensures. Keys without this property are
  // skipped, so x and alpha in one track can have quite different segments.
  const TransitionKey* prev = nullptr;
  for (const auto& k : keys) {
    auto v = get(k);
    if (!v) continue;
    if (k.time <= time) {
      prev = &k;
      continue;
    }
    if (!prev) return *v;
    const float span = k.time - prev->time;
    // With 0 keyed at 1 s and 100 at 3 s, time 1.5 gives (1.5 - 1) / 2 = 0.25, so a linear ease
    // yields 25.
    const float t = span > 0 ? EaseValue(k.ease, (time - prev->time) / span) : 1.0f;
    const T a = *get(*prev);
    if constexpr (std::is_same_v<T, Color>) {
      return Color::Lerp(a, *v, t);  // colours do not overshoot
    } else {
      return a + (*v - a) * t;
    }
  }
  if (prev) return *get(*prev);
  // No key carries the property, so the caller leaves the target's own value alone.
  return std::nullopt;
}

void ApplyTrack(UIObject& target, const std::vector<TransitionKey>& k, float time) {
  auto x = Sample<float>(k, time, [](const TransitionKey& key) { return key.x; });
  auto y = Sample<float>(k, time, [](const TransitionKey& key) { return key.y; });
  // The setter takes both axes, so an axis without keys is given its current value. Size and scale
  // below work the same way.
  if (x || y) target.SetXY(x.value_or(target.x()), y.value_or(target.y()));
  auto w = Sample<float>(k, time, [](const TransitionKey& key) { return key.width; });
  auto h = Sample<float>(k, time, [](const TransitionKey& key) { return key.height; });
  if (w || h) target.SetSize(w.value_or(target.width()), h.value_or(target.height()));
  auto sx = Sample<float>(k, time, [](const TransitionKey& key) { return key.scaleX; });
  auto sy = Sample<float>(k, time, [](const TransitionKey& key) { return key.scaleY; });
  if (sx || sy) target.SetScale(sx.value_or(target.scaleX()), sy.value_or(target.scaleY()));
  if (auto r = Sample<float>(k, time, [](const TransitionKey& key) { return key.rotation; })) {
    target.SetRotation(*r);
  }
  if (auto a = Sample<float>(k, time, [](const TransitionKey& key) { return key.alpha; }))
    target.SetAlpha(*a);
  // Visibility steps: the last key at or before the time wins; before the first one nothing changes.
  const TransitionKey* shown = nullptr;
  for (const auto& key : k)
    if (key.visible && key.time <= time) shown = &key;
  if (shown) target.SetVisible(*shown->visible);
  if (auto c = Sample<Color>(k, time, [](const TransitionKey& key) { return key.color; })) {
    if (auto* t = dynamic_cast<UITextField*>(&target)) t->SetColor(*c);
    if (auto* i = dynamic_cast<UIImage*>(&target)) i->SetColor(*c);
    if (auto* g = dynamic_cast<UIGraph*>(&target)) g->SetFillColor(*c);
  }
}

}  // namespace

// The sort is stable so that keys with equal times keep their order in the data: Sample then takes
// the last of them once that time is reached.
UITransition::UITransition(UIComponent& owner, TransitionData data) : owner_(owner), data_(std::move(data)) {
  for (auto& track : data_.tracks) {
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const TransitionKey& a, const TransitionKey& b) { return a.time < b.time; });
  }
}

// The tween's callbacks hold a raw `this`, so it has to end before the members go away.
UITransition::~UITransition() { tween_.Kill(); }

void UITransition::Play(std::function<void()> onComplete, bool ignoreTimeScale) {
  Play(1, 0.0f, std::move(onComplete), ignoreTimeScale);
}

void UITransition::Play(std::function<void()> onComplete, int times, float delay) {
  Play(times, delay, std::move(onComplete), false);
}

// The other overloads end here. The tweened value is the time in seconds, hence the linear ease:
// the curves come from the keys' own eases in Sample. A `times` of 0 becomes 1 and -3 becomes -1.
void UITransition::Play(int times, float delay, std::function<void()> onComplete, bool ignoreTimeScale) {
  // A restart drops the previous run's callback: that run did not complete.
  tween_.Kill();
  onComplete_ = std::move(onComplete);
  playing_ = true;
  paused_ = false;
  if (owner_.IsDisposed()) {
    playing_ = false;
    onComplete_ = nullptr;
    return;
  }
  ResolveTargets();
  const float duration = data_.duration();
  delay = delay > 0.0f ? delay : 0.0f;
  Apply(0.0f);
  // With nothing to wait for, the callback runs inside this call, before Play returns, even when
  // `times` asks for an endless loop.
  if (duration <= 0.0f && delay <= 0.0f) {
    Complete();
    return;
  }
  // The runner holds a tween for the delay even when there are no keys to move.
  tween_ = Tweens::Value(owner_.tweenOwner(), 0.0f, duration, std::max(duration, 1e-4f),
                         [this](float t) { Apply(t); })
               .SetEase(Ease::Linear)
               .SetLoops(times < 0 ? -1 : std::max(times, 1))
               .SetDelay(delay)
               .SetUnscaled(ignoreTimeScale || ignoreTimeScale_)
               .OnComplete([this] { Complete(); });
}

void UITransition::Complete() {
  playing_ = false;
  paused_ = false;
  // Taken out first: the callback may play this transition again or dispose its owner (and so
  // destroy this object), so nothing of `this` is touched after it.
  auto callback = std::move(onComplete_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  onComplete_ = nullptr;
  if (callback) callback();
}

// Without setToComplete the properties stay where the last step left them. The callback is dropped
// unless processCallback is set, and it runs last for the same reason as in Complete.
void UITransition::Stop(bool setToComplete, bool processCallback) {
  if (!playing_) return;
  playing_ = false;
  paused_ = false;
  tween_.Kill();
  if (setToComplete && !owner_.IsDisposed()) Apply(data_.duration());
  auto callback = std::move(onComplete_);
  onComplete_ = nullptr;
  if (processCallback && callback) callback();
}

void UITransition::Pause() {
  if (!IsPlaying()) return;
  paused_ = true;
  tween_.Pause();
}

void UITransition::Resume() {
  if (!IsPlaying()) return;
  paused_ = false;
  tween_.Resume();
}

// The flag alone is not enough: killing the owner's tweens ends this one without passing through
// Complete or Stop, which leaves playing_ set.
bool UITransition::IsPlaying() const { return playing_ && tween_.IsActive(); }

void UITransition::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  // This also overrides a run that was started with ignoreTimeScale = true.
  if (tween_.IsActive()) tween_.SetUnscaled(ignore);
}

// A running tween is not stopped, so its next step overwrites the pose set here.
void UITransition::Seek(float time) {
  if (owner_.IsDisposed()) return;
  ResolveTargets();
  Apply(std::clamp(time, 0.0f, data_.duration()));
}

// Children are looked up by name on each Play and Seek, so ones added since the last run are
// found. The track pointers stay valid because data_.tracks is not changed after construction.
void UITransition::ResolveTargets() {
  targets_.clear();
  targets_.reserve(data_.tracks.size());
  for (const auto& track : data_.tracks) {
    const bool isOwner = track.target.empty();
    targets_.push_back(
        {&track, isOwner ? UIRef<UIObject>() : UIRef<UIObject>(owner_.GetChild(track.target)), isOwner});
  }
}

void UITransition::Apply(float time) {
  for (const auto& target : targets_) {
    UIObject* object = target.isOwner ? &owner_ : target.object.Get();
    if (!object) continue;  // missing or disposed child
    ApplyTrack(*object, target.track->keys, time);
  }
}

}  // namespace engine::ui
