#pragma once
// Legacy clip player: a set of clips by name, one playing at a time, no blending. With
// playAutomatically the default clip starts whenever the component becomes enabled.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimTicker.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace engine {

class Animation : public Component, private detail::AnimTickable {
 public:
  // A clip of the same name replaces the earlier one. The first clip added becomes the default
  // clip unless one is set.
  void AddClip(ClipPtr clip);
  void AddClip(ClipPtr clip, std::string name);
  bool HasClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(clips_.size()); }
  // In the order added; null / empty out of range.
  ClipPtr GetClipAt(int index) const;
  std::string GetClipNameAt(int index) const;
  ClipPtr GetClip(std::string_view name) const;
  void SetDefaultClip(std::string_view name) { defaultClip_ = name; }
  const std::string& defaultClip() const { return defaultClip_; }

  // Plays the default clip / the named one from its start; false (logged) when it is missing.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Seconds into the playing clip.
  float time() const { return time_; }
  void SetTime(float t) { time_ = t; }
  // Multiplies time.
  float speed = 1.0f;
  bool playAutomatically = true;
  bool useUnscaledTime = false;
  // Every clip wraps around at its end, whatever its own loop flag says (effects made of one-shot
  // clips that should cycle).
  bool wrapLoop = false;

  // Advances by `deltaTime` and writes the pose (called by the frame driver).
  void Evaluate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entry {
    std::string name;
    ClipPtr clip;
  };
  void Tick(float deltaTime, float unscaledDeltaTime) override;
  int Find(std::string_view name) const;

  std::vector<Entry> clips_;
  std::string defaultClip_;
  int playing_ = -1;
  float time_ = 0.0f;
};

}  // namespace engine
