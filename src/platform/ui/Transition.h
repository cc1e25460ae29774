#pragma once
// A named, keyframed animation of a component and its children, built from package data. It runs
// on the tween runner, so the frame loop steps it (scaled time, or unscaled time when it ignores the
// time scale) and it dies with its owner: a disposed owner stops it without calling back.
#include <functional>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/UIRef.h"
#include "platform/ui/UITransitionData.h"

namespace engine::ui {

class UIComponent;
class UIObject;

class UITransition {
 public:
  UITransition(UIComponent& owner, TransitionData data);
  virtual ~UITransition();
  UITransition(const UITransition&) = delete;
  UITransition& operator=(const UITransition&) = delete;

  const std::string& name() const { return data_.name; }
  const TransitionData& data() const { return data_; }
  UIComponent& owner() const { return owner_; }
  float duration() const { return data_.duration(); }

  // Plays once from the start; `onComplete` runs once, after the last keys were applied. With
  // ignoreTimeScale this run is on unscaled time (full speed in slow motion); false leaves it to
  // SetIgnoreTimeScale.
  void Play(std::function<void()> onComplete = {}, bool ignoreTimeScale = false);
  // times < 0 loops forever (0 plays once); delay in seconds before the first key starts moving
  // (the first keys apply at once, so nothing shows its end pose while waiting).
  void Play(std::function<void()> onComplete, int times, float delay = 0.0f);
  void Play(int times, float delay, std::function<void()> onComplete = {}, bool ignoreTimeScale = false);
  // setToComplete applies the last keys; processCallback runs the pending onComplete.
  void Stop(bool setToComplete = true, bool processCallback = false);
  void Pause();
  void Resume();
  // Started and not yet completed or stopped (a paused transition still plays).
  bool IsPlaying() const;
  bool IsPaused() const { return IsPlaying() && paused_; }

  // Run on unscaled time from now on (a running transition switches at once).
  void SetIgnoreTimeScale(bool ignore);
  bool ignoreTimeScale() const { return ignoreTimeScale_; }

  // Applies the keyed values at `time` seconds (clamped to the transition) without playing.
  void Seek(float time);

 private:
  struct Target {
    const TransitionTrack* track;
    UIRef<UIObject> object;  // null: the child was missing at Play or died since
    bool isOwner;
  };
  void ResolveTargets();
  void Apply(float time);
  void Complete();

  UIComponent& owner_;
  TransitionData data_;
  std::vector<Target> targets_;
  Tween tween_;
  std::function<void()> onComplete_;
  bool playing_ = false, paused_ = false, ignoreTimeScale_ = false;
};

}  // namespace engine::ui
