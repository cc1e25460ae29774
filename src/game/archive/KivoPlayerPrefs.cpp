/*
 * Holds all values as members of one in-memory JSON object that getters, setters and the load and
 * save calls share. Getters check the member's stored type and fall back to the default on a
 * mismatch. A load is parsed and checked apart from the live document and replaces it only when
 * accepted, so a refused load changes nothing.
 */
#include "game/archive/KivoPlayerPrefs.h"

#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace game {
namespace {

using nlohmann::json;

// Walks the document with an explicit stack so that checking a deep document is not itself deep.
bool WithinDepth(const json& document, int maxDepth) {
  // The root counts as depth 1.
  std::vector<std::pair<const json*, int>> pending{{&document, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    // Scalars are skipped before the depth test, so only nested objects and arrays count: with a
    // limit of 256, a number inside the 256th container still passes.
    if (!node->is_structured()) continue;
    if (depth > maxDepth) return false;
    for (const json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return true;
}

// Accepts only what every operation can work on: an object, shallow enough to be written out again.
bool Acceptable(const json& document, std::string_view source) {
  if (!document.is_object()) {
    engine::Log::Errorf("KivoPlayerPrefs: {} is a JSON {}, not an object; the current values are kept",
                        source, document.type_name());
    return false;
  }
  if (!WithinDepth(document, KivoPlayerPrefs::kMaxDepth)) {
    engine::Log::Errorf("KivoPlayerPrefs: {} nests deeper than {} levels; the current values are kept",
                        source, KivoPlayerPrefs::kMaxDepth);
    return false;
  }
  return true;
}

// The result points into the live document, so it must not be kept across a load or Clear.
const json* Member(const json& root, std::string_view key) {
  auto it = root.find(key);
  return it == root.end() ? nullptr : &*it;
}

}  // namespace

nlohmann::json& KivoPlayerPrefs::sJsonRoot() {
  // Starts as an object, and only objects ever replace it, which access by string key relies on.
  static json root = json::object();
  return root;
}

int KivoPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const json* member = Member(sJsonRoot(), key);
  if (!member || !member->is_number_integer()) return defaultValue;
  // An integer that does not fit an int is not an int value.
  if (member->is_number_unsigned()) {
    // Compared as unsigned, because 18446744073709551615 read as a signed 64-bit value would
    // become -1 and pass the range test. A stored 3000000000 gives the default.
    auto value = member->get<uint64_t>();
    return value <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                           : defaultValue;
  }
  auto value = member->get<int64_t>();
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
             ? static_cast<int>(value)
             : defaultValue;
}

float KivoPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const json* member = Member(sJsonRoot(), key);
  return member && member->is_number_float() ? static_cast<float>(member->get<double>()) : defaultValue;
}

std::string KivoPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const json* member = Member(sJsonRoot(), key);
  return member && member->is_string() ? member->get<std::string>() : std::string(defaultValue);
}

void KivoPlayerPrefs::SetInt(std::string_view key, int value) { sJsonRoot()[std::string(key)] = value; }

void KivoPlayerPrefs::SetFloat(std::string_view key, float value) {
  // Widening to double is exact, so GetFloat narrows back to the same value. NaN and infinity are
  // written as null by ToJson and read as the default after a reload.
  sJsonRoot()[std::string(key)] = static_cast<double>(value);
}

void KivoPlayerPrefs::SetString(std::string_view key, std::string_view value) {
  sJsonRoot()[std::string(key)] = std::string(value);
}

void KivoPlayerPrefs::DeleteKey(std::string_view key) {
  json& root = sJsonRoot();
  auto it = root.find(key);
  // Null fails every getter's type test, so the key reads as its default. A key that is absent is
  // not created.
  if (it != root.end()) *it = nullptr;
}

void KivoPlayerPrefs::Clear() { sJsonRoot() = json::object(); }

std::string KivoPlayerPrefs::ToJson() {
  // Strings set from outside may hold invalid UTF-8; replacing it keeps the output valid JSON where
  // the strict mode would throw.
  return sJsonRoot().dump(-1, ' ', false, json::error_handler_t::replace);
}

void KivoPlayerPrefs::Serialize(std::string_view text) {
  // With exceptions off, bad syntax comes back as a discarded value, tested next.
  json parsed = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    engine::Log::Errorf("KivoPlayerPrefs: cannot parse the JSON text ({} bytes); the current values are kept",
                        text.size());
    return;
  }
  if (Acceptable(parsed, "the JSON text")) sJsonRoot() = std::move(parsed);
}

void KivoPlayerPrefs::Serialize(const nlohmann::json& document) {
  if (Acceptable(document, "the document")) sJsonRoot() = document;
}

}  // namespace game
