/*
 * Plays one clip at a time by keeping its index and a running time, and samples it onto this
 * object's transform on each tick. Enabling joins the AnimTicker and may start the default clip;
 * disabling leaves it and forgets what was playing. An index of -1 means nothing plays, and
 * Evaluate then returns at once.
 */
#include "platform/anim/Animation.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

void Animation::AddClip(ClipPtr clip) {
  if (!clip) return;
  // The name is copied first because the order in which call arguments are evaluated is not fixed,
  // and a moved-from clip is null.
  std::string n = clip->name;
  AddClip(std::move(clip), std::move(n));
}

void Animation::AddClip(ClipPtr clip, std::string clipName) {
  if (!clip) return;
  if (defaultClip_.empty()) defaultClip_ = clipName;
  // Replacing in place keeps the index, so playing_ stays valid.
  int i = Find(clipName);
  if (i >= 0)
    clips_[i].clip = std::move(clip);
  else
    clips_.push_back({std::move(clipName), std::move(clip)});
}

int Animation::Find(std::string_view clipName) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == clipName) return static_cast<int>(i);
  return -1;
}

bool Animation::HasClip(std::string_view clipName) const { return Find(clipName) >= 0; }

ClipPtr Animation::GetClipAt(int index) const {
  return index >= 0 && index < GetClipCount() ? clips_[index].clip : nullptr;
}
std::string Animation::GetClipNameAt(int index) const {
  return index >= 0 && index < GetClipCount() ? clips_[index].name : std::string();
}
ClipPtr Animation::GetClip(std::string_view clipName) const {
  int i = Find(clipName);
  return i >= 0 ? clips_[i].clip : nullptr;
}

bool Animation::Play() { return Play(defaultClip_); }

bool Animation::Play(std::string_view clipName) {
  int i = Find(clipName);
  if (i < 0) {
    Log::Errorf("Animation on '{}': no clip '{}'", gameObject() ? name() : std::string(), clipName);
    return false;
  }
  playing_ = i;
  time_ = 0.0f;
  return true;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(std::string_view clipName) const {
  return playing_ >= 0 && clips_[playing_].name == clipName;
}

void Animation::Evaluate(float deltaTime) {
  if (playing_ < 0 || !gameObject()) return;
  const AnimationClip& clip = *clips_[playing_].clip;
  time_ += deltaTime * speed;
  // Only clips that do not loop need wrapping here; the sampler wraps the others. With length 2,
  // time 2.5 becomes 0.5 and, playing backwards, -0.5 becomes 1.5.
  if (wrapLoop && !clip.loop && clip.length > 0.0f) {
    time_ = std::fmod(time_, clip.length);
    if (time_ < 0.0f) time_ += clip.length;
    clip.SampleAnimation(transform(), time_);
    return;
  }
  clip.SampleAnimation(transform(), time_);
  // Tested after sampling, so the end pose is written before playback stops.
  if (!clip.loop && (time_ >= clip.length || time_ < 0.0f)) playing_ = -1;
}

void Animation::Tick(float deltaTime, float unscaledDeltaTime) {
  Evaluate(useUnscaledTime ? unscaledDeltaTime : deltaTime);
}

void Animation::OnEnable() {
  detail::AnimTicker::Add(this);
  // HasClip is asked first because Play logs an error for a missing clip.
  if (playAutomatically && !defaultClip_.empty() && HasClip(defaultClip_)) Play();
}

void Animation::OnDisable() {
  detail::AnimTicker::Remove(this);
  playing_ = -1;
}

}  // namespace engine
