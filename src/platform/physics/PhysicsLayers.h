#pragma once
// The 32 physics layers by name and the matrix of layer pairs that collide. Loaded once from
// content/project/layers.json; without a readable file the built-in table below is used.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
 public:
  static constexpr int kCount = 32;
  static PhysicsLayers& Instance();

  // Replace the table by the file's. A missing or bad file is logged and leaves the defaults.
  bool LoadFile(const std::string& path);
  bool LoadJson(std::string_view text);
  void ResetToDefaults();

  // -1 when no layer has the name.
  int NameToLayer(std::string_view name) const;
  // "" for an unnamed or out-of-range layer.
  const std::string& LayerToName(int layer) const;

  bool GetIgnoreLayerCollision(int a, int b) const;
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // Bit i set when `layer` collides with layer i.
  uint32_t CollisionMask(int layer) const;
  // Bumped on every change so the world can refresh its filters.
  int revision() const { return revision_; }

 private:
  PhysicsLayers();
  std::array<std::string, kCount> names_;
  std::array<uint32_t, kCount> masks_{};
  int revision_ = 0;
};

}  // namespace engine
