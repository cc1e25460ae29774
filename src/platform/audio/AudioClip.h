#pragma once
// A sound the game can play: the resource it came from and its length. Shared between whoever holds
// it (sources, the UI's button sound). The samples are decoded by the mixer on first play and kept
// with the clip, so a clip is read from disk once (the silent device reads only their length; a
// device that plays them reads the file again for the samples).
#include <memory>
#include <string>
#include <utility>

namespace engine {

struct AudioPcm;

class AudioClip {
 public:
  AudioClip(std::string name, std::string path, float length)
      : name_(std::move(name)), path_(std::move(path)), length_(length) {}

  const std::string& name() const { return name_; }
  // Resource path, e.g. "Sounds/ui_click".
  const std::string& path() const { return path_; }
  // Seconds.
  float length() const { return length_; }

  // Decoded samples; null until the mixer (or a test) supplies them. Main thread only.
  const std::shared_ptr<const AudioPcm>& pcm() const { return pcm_; }
  void SetPcm(std::shared_ptr<const AudioPcm> pcm) const { pcm_ = std::move(pcm); }
  // True once decoding was tried, so a broken file is read and logged once.
  bool pcmTried() const { return pcmTried_; }
  void SetPcmTried() const { pcmTried_ = true; }

 private:
  std::string name_;
  std::string path_;
  float length_ = 0.0f;
  // The decoding cache, not part of the clip's identity.
  mutable std::shared_ptr<const AudioPcm> pcm_;
  mutable bool pcmTried_ = false;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
