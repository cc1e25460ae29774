/*
 * Converts a level layout to JSON text and back. FromJson parses the text and hands the two arrays
 * to ReadList, which runs ReadBlock or ReadProp on the entries; these in turn rest on ReadFloat,
 * ReadString and ReadVector. A fault travels upward as a false result with an error text, and
 * ReadList adds the array name and index before logging it. ToJson writes the same key names that
 * the readers look up, so a renamed key must change on both sides.
 */
#include "game/level/LevelSceneConfig.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace game {

namespace {

using json = nlohmann::json;

// A brace list made up only of pairs that start with a string becomes a JSON object, so (1, 2, 3)
// gives x, y and z members rather than nested arrays.
json ToJsonVector(const engine::Vector3& v) { return json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

// Reads `obj[key]` into `out` when present. False (with `error` set) for a member of the wrong shape.
bool ReadFloat(const json& obj, const char* key, float& out, std::string& error) {
  auto it = obj.find(key);
  // A missing key is no fault: out keeps what it held, which is how the struct defaults survive.
  if (it == obj.end()) return true;
  if (!it->is_number()) {
    error = std::string("\"") + key + "\" is not a number";
    return false;
  }
  // Fetched as a double so the range can be tested before narrowing: 1e39 is a finite double but
  // lies above the float maximum of about 3.4e38.
  const double value = it->get<double>();
  // A double beyond the float range has no float value; taking it would be undefined.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

bool ReadString(const json& obj, const char* key, std::string& out, std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" is not a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadVector(const json& obj, const char* key, engine::Vector3& out, std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_object()) {
    error = std::string("\"") + key + "\" is not an object";
    return false;
  }
  // Components are optional one by one: a scale of 1, 1, 1 read from an object holding only y = 2
  // becomes 1, 2, 1. The chain stops at the first fault, so error describes that one.
  return ReadFloat(*it, "x", out.x, error) && ReadFloat(*it, "y", out.y, error) &&
         ReadFloat(*it, "z", out.z, error);
}

bool ReadBlock(const json& e, LevelSceneConfig::BlockInfo& b, std::string& error) {
  if (!e.is_object()) {
    error = "entry is not an object";
    return false;
  }
  return ReadString(e, "path", b.path, error) && ReadFloat(e, "z", b.z, error) &&
         ReadFloat(e, "len", b.len, error);
}

bool ReadProp(const json& e, LevelSceneConfig::PropsInfo& p, std::string& error) {
  if (!e.is_object()) {
    error = "entry is not an object";
    return false;
  }
  return ReadString(e, "path", p.path, error) && ReadVector(e, "pos", p.pos, error) &&
         ReadVector(e, "scale", p.scale, error) && ReadVector(e, "angle", p.angle, error);
}

// Reads the array `key` of `root` into `out` (replacing it) when present. Entries read before a faulty
// one are kept, so a half-broken layout still shows what it can.
template <class Info, class Reader>
bool ReadList(const json& root, const char* key, std::vector<Info>& out, Reader read) {
  auto it = root.find(key);
  if (it == root.end()) return true;
  if (!it->is_array()) {
    engine::Log::Errorf("level layout: \"{}\" is not an array", key);
    return false;
  }
  std::vector<Info> list;
  list.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    // A new Info per entry keeps values of the previous entry from leaking into keys this one
    // omits.
    Info info;
    std::string error;
    if (!read((*it)[i], info, error)) {
      engine::Log::Errorf("level layout: {}[{}]: {}", key, i, error);
      // The faulty entry and those after it are dropped: a fault at index 3 of 10 leaves entries 0
      // to 2.
      out = std::move(list);
      return false;
    }
    list.push_back(std::move(info));
  }
  out = std::move(list);
  return true;
}

}  // namespace

std::string LevelSceneConfig::ToJson() const {
  json blocks = json::array();
  for (const BlockInfo& b : mapBlocks) blocks.push_back(json{{"path", b.path}, {"z", b.z}, {"len", b.len}});
  json props = json::array();
  for (const PropsInfo& p : mapProps)
    props.push_back(json{{"path", p.path},
                         {"pos", ToJsonVector(p.pos)},
                         {"scale", ToJsonVector(p.scale)},
                         {"angle", ToJsonVector(p.angle)}});
  return json{{"mapBlocks", std::move(blocks)}, {"mapProps", std::move(props)}}.dump();
}

bool LevelSceneConfig::FromJson(std::string_view text) {
  // With exceptions off, a syntax error yields a discarded value instead of a throw, hence the
  // test that follows.
  const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    engine::Log::Error("level layout: the text is not JSON");
    return false;
  }
  if (!root.is_object()) {
    engine::Log::Error("level layout: the text is not a JSON object");
    return false;
  }
  // Both lists are read before the results are combined; calling ReadList inside the && would skip
  // the props whenever a block is faulty.
  const bool blocksOk = ReadList(root, "mapBlocks", mapBlocks, ReadBlock);
  const bool propsOk = ReadList(root, "mapProps", mapProps, ReadProp);
  return blocksOk && propsOk;
}

}  // namespace game
