#pragma once
// A sound the game can play: the resource it came from and its length. Shared between whoever holds
// it (sources, the UI's button sound); the samples themselves are the mixer's business.
#include <memory>
#include <string>
#include <utility>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path, float length)
      : name_(std::move(name)), path_(std::move(path)), length_(length) {}

  const std::string& name() const { return name_; }
  // Resource path, e.g. "Sounds/ui_click".
  const std::string& path() const { return path_; }
  // Seconds.
  float length() const { return length_; }

 private:
  std::string name_;
  std::string path_;
  float length_ = 0.0f;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
