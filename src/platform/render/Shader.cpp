/*
 * Interns names as small integers and uses them as direct indexes into two value arrays, one for
 * floats and one for textures. Both arrays share one id space and grow only when a setter needs
 * the slot.
 */
#include "platform/render/Shader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Globals {
  std::unordered_map<std::string, int> ids;
  std::vector<float> floats;  // by id
  std::vector<Texture2DRef> textures;
};

Globals& globals() {
  static Globals g;
  return g;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  Globals& g = globals();
  auto it = g.ids.find(std::string(name));
  if (it != g.ids.end()) return it->second;
  // The first name gets 1, the second 2. Names are never erased, so the map's size cannot repeat
  // an id.
  const int id = static_cast<int>(g.ids.size()) + 1;
  g.ids.emplace(std::string(name), id);
  return id;
}

void Shader::SetGlobalFloat(int id, float value) {
  if (id <= 0) return;
  auto& floats = globals().floats;
  // Setting id 3 on an empty array makes four slots; the skipped ones read as 0.
  if (floats.size() <= static_cast<size_t>(id)) floats.resize(id + 1, 0.0f);
  floats[id] = value;
}

float Shader::GetGlobalFloat(int id) {
  const auto& floats = globals().floats;
  return id > 0 && static_cast<size_t>(id) < floats.size() ? floats[id] : 0.0f;
}

void Shader::SetGlobalTexture(int id, Texture2DRef texture) {
  if (id <= 0) return;
  auto& textures = globals().textures;
  if (textures.size() <= static_cast<size_t>(id)) textures.resize(id + 1);
  textures[id] = std::move(texture);
}

Texture2DRef Shader::GetGlobalTexture(int id) {
  const auto& textures = globals().textures;
  return id > 0 && static_cast<size_t>(id) < textures.size() ? textures[id] : nullptr;
}

void Shader::ResetGlobals() {
  // The name map is left alone because callers may hold ids.
  globals().floats.clear();
  globals().textures.clear();
}

}  // namespace engine
