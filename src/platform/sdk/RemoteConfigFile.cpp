/*
 * Turns a JSON file into a flat map of strings in stages, each of which can end with an empty map.
 * Load checks existence and size before it reads the file; Parse checks size and nesting depth
 * before it builds the JSON tree. Callers get no error value: apart from the log, a rejected file
 * looks like an empty one.
 */
#include "platform/sdk/RemoteConfigFile.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Bracket depth outside string literals; stops counting once past the limit.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    // Brackets inside a string are plain text: {"a":"[["} has depth 1, not 3. The escaped flag
    // keeps a quote after a backslash from ending the string early.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
      // One level past the limit is enough for the caller's test: with a limit of 64, the 65th
      // open bracket ends the scan.
      if (deepest > limit) break;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

RemoteConfigFile::Values RemoteConfigFile::Parse(std::string_view text, std::string_view source) {
  Values values;
  if (text.size() > kMaxBytes) {
    Log::Errorf("remote config: {} is larger than {} bytes; using no values", source, kMaxBytes);
    return values;
  }
  if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
    Log::Errorf("remote config: {} is nested deeper than {} levels; using no values", source, kMaxDepth);
    return values;
  }
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    Log::Errorf("remote config: {} is not valid JSON; using no values", source);
    return values;
  }
  if (!root.is_object()) {
    Log::Errorf("remote config: {} is not a JSON object; using no values", source);
    return values;
  }
  for (const auto& [key, value] : root.items()) {
    if (value.is_null()) continue;
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else {
      // The replace handler substitutes invalid UTF-8, where the default one would throw.
      values[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  return values;
}

RemoteConfigFile::Values RemoteConfigFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return {};
  const auto size = std::filesystem::file_size(path, ec);
  // When the size query fails, size means nothing, so the decision is left to the open below and
  // to the limit in Parse.
  if (!ec && size > kMaxBytes) {
    Log::Errorf("remote config: {} is larger than {} bytes; using no values", path.string(), kMaxBytes);
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("remote config: cannot read {}; using no values", path.string());
    return {};
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, path.string());
}

}  // namespace engine
