/*
 * Stores a name and a 32-bit collision mask for each layer slot. Loading goes from file to text to
 * JSON, and input that cannot be used as a table falls back to the built-in one. Ignore pairs are
 * written into both layers' masks, which keeps the matrix symmetric. Each change of the table
 * raises the revision, which PhysicsWorld compares with its own copy to requeue its objects.
 */
#include "platform/physics/PhysicsLayers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace engine {
namespace {
// The game fixes 10, 11, 18 and 20; the rest follow the authoring project.
constexpr std::pair<int, const char*> kDefaultNames[] = {
    {0, "Default"},  {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"},
    {5, "UI"},       {8, "Road"},          {9, "Boundary"},       {10, "CarBody"},
    {11, "Wheel"},   {12, "Bullet"},       {13, "Dead"},          {14, "Prop"},
    {15, "Walker"},  {16, "Traffic"},      {17, "Energon"},       {18, "Acceleration"},
    {19, "AirWall"}, {20, "Obstacle"},     {21, "DefenseWeapon"}, {22, "MeleeWeapon"},
    {23, "ShouLei"}, {24, "God"},          {25, "Energy"}};
}  // namespace

PhysicsLayers& PhysicsLayers::Instance() {
  static PhysicsLayers layers;
  return layers;
}

PhysicsLayers::PhysicsLayers() { ResetToDefaults(); }

void PhysicsLayers::ResetToDefaults() {
  // The defaults leave gaps such as 3, 6 and 7, so a name loaded earlier would survive there
  // without this.
  for (auto& n : names_) n.clear();
  for (const auto& [i, n] : kDefaultNames) names_[i] = n;
  masks_.fill(0xFFFFFFFFu);
  ++revision_;
}

bool PhysicsLayers::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("physics layers: cannot open {}, using the built-in layers", path);
    ResetToDefaults();
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadJson(ss.str());
}

// {"layers": {"0": "Default", ...}, "ignore": [["CarBody", "Wheel"], ...]}
bool PhysicsLayers::LoadJson(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which the next line tests first.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
    Log::Error("physics layers: the file is not a layer table, using the built-in layers");
    ResetToDefaults();
    return false;
  }
  // Slots the file does not mention end up unnamed; they do not keep their built-in names.
  std::array<std::string, kCount> names;
  for (const auto& [key, value] : j["layers"].items()) {
    int index = -1;
    try {
      size_t used = 0;
      index = std::stoi(key, &used);
      // stoi stops at the first non-digit: "8x" gives 8 with one character used out of two, so it
      // is refused.
      if (used != key.size()) index = -1;
    } catch (...) {
      index = -1;
    }
    if (index < 0 || index >= kCount || !value.is_string()) {
      Log::Errorf("physics layers: entry \"{}\" ignored (index 0-31 and a name expected)", key);
      continue;
    }
    names[index] = value.get<std::string>();
  }
  names_ = names;
  // Old pairs must not outlive the new table, and the names are already in place because
  // NameToLayer searches them below. A bad pair is skipped without failing the load.
  masks_.fill(0xFFFFFFFFu);
  ++revision_;
  if (j.contains("ignore") && j["ignore"].is_array()) {
    for (const auto& pair : j["ignore"]) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        Log::Error("physics layers: an ignore entry is not a pair of names");
        continue;
      }
      int a = NameToLayer(pair[0].get<std::string>());
      int b = NameToLayer(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        Log::Errorf("physics layers: ignore pair {} names an unknown layer", pair.dump());
        continue;
      }
      IgnoreLayerCollision(a, b, true);
    }
  }
  return true;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  // For duplicate names the lowest index wins.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kEmpty;
  return layer >= 0 && layer < kCount ? names_[layer] : kEmpty;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
  return (masks_[a] & (1u << b)) == 0;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) {
    Log::Errorf("physics layers: IgnoreLayerCollision({}, {}) out of range", a, b);
    return;
  }
  if (ignore) {
    // Ignoring 10 and 11 clears bit 11 in masks_[10] and bit 10 in masks_[11]. The unsigned 1u
    // keeps the shift valid for layer 31.
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  } else {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  }
  ++revision_;
}

uint32_t PhysicsLayers::CollisionMask(int layer) const {
  // An unknown layer collides with everything, in line with GetIgnoreLayerCollision returning
  // false for it.
  return layer >= 0 && layer < kCount ? masks_[layer] : 0xFFFFFFFFu;
}

}  // namespace engine
