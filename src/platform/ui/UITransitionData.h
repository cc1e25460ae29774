#pragma once
// A transition as read from a package: named tracks of keyframes, one track per target child ("" is
// the component itself). Values a key leaves out are not animated by that key.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/tween/Ease.h"

namespace engine::ui {

struct TransitionKey {
  float time = 0.0f;  // seconds from the start of the transition
  std::optional<float> x, y, width, height, scaleX, scaleY, rotation, alpha;
  std::optional<bool> visible;
  std::optional<Color> color;
  Ease ease = Ease::Linear;  // ease of the segment that ends at this key
};

struct TransitionTrack {
  std::string target;               // child name, "" for the owner component
  std::vector<TransitionKey> keys;  // sorted by time
};

struct TransitionData {
  std::string name;
  bool autoPlay = false;
  int autoPlayTimes = 1;  // -1 loops forever
  float autoPlayDelay = 0.0f;
  std::vector<TransitionTrack> tracks;

  float duration() const {
    float d = 0.0f;
    for (const auto& t : tracks)
      for (const auto& k : t.keys) d = k.time > d ? k.time : d;
    return d;
  }
};

}  // namespace engine::ui
