#pragma once
// The table form of a 3D vector: three floats read back to back.

namespace game {

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  bool operator==(const Vec3&) const = default;
};

}  // namespace game
