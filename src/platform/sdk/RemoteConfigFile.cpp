/*
 * Turns the text of one JSON object into a flat map of strings, from memory or from a file. Load
 * does the file checks and hands the text to Parse, which is TryParse with a refusal flattened to
 * an empty map. TryParse refuses by size, then depth, then syntax, then root type, and converts
 * the members one at a time, so a dropped member costs none of the others.
 */
#include "platform/sdk/RemoteConfigFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/res/JsonValues.h"

namespace engine {

namespace {

using nlohmann::json;

// Leaves out of `value` every number too large for a double (read as a string of its text), logging
// where each was; true when `value` itself is one, for the caller to leave out.
bool DropHugeNumbers(json& value, const std::string& where, const std::vector<std::string>& huge,
                     std::string_view source) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (std::find(huge.begin(), huge.end(), text) == huge.end()) return false;
    Log::Errorf("remote config: {}: {} is {}, too large for a number; leaving it out", source, where, text);
    return true;
  }
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (DropHugeNumbers(it.value(), where + ".\"" + it.key() + '"', huge, source)) {
        // erase returns the iterator after the removed member, so this branch must not advance
        // again.
        it = value.erase(it);
      } else {
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      // An array element becomes null instead of being erased, so its neighbours keep their
      // indexes: [1, 1e400, 3] ends as [1,null,3].
      if (DropHugeNumbers(value[i], where + '[' + std::to_string(i) + ']', huge, source)) value[i] = nullptr;
    }
  }
  return false;
}

}  // namespace

RemoteConfigFile::Values RemoteConfigFile::Parse(std::string_view text, std::string_view source) {
  return TryParse(text, source).value_or(Values{});
}

std::optional<RemoteConfigFile::Values> RemoteConfigFile::TryParse(std::string_view text,
                                                                   std::string_view source) {
  Values values;
  if (text.size() > kMaxBytes) {
    Log::Errorf("remote config: {} is larger than {} bytes; using no values", source, kMaxBytes);
    return std::nullopt;
  }
  if (json_values::NestingDepth(text, kMaxDepth) > kMaxDepth) {
    Log::Errorf("remote config: {} is nested deeper than {} levels; using no values", source, kMaxDepth);
    return std::nullopt;
  }
  std::vector<std::string> huge;
  json root = json_values::ParseKeepingHugeNumbers(text, huge);
  if (root.is_discarded()) {
    Log::Errorf("remote config: {} is not valid JSON ({}); using no values", source,
                json_values::ParseProblem(text));
    return std::nullopt;
  }
  if (!root.is_object()) {
    Log::Errorf("remote config: {} is not a JSON object but {} {}; using no values", source,
                root.is_array() ? "an" : "a", root.type_name());
    return std::nullopt;
  }
  for (auto& [key, value] : root.items()) {
    // Nothing is walked when the parser met no huge number. A true result means the member itself
    // is one, and it gets no entry in the map.
    if (!huge.empty() && DropHugeNumbers(value, '"' + key + '"', huge, source)) continue;
    if (value.is_null()) continue;
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else {
      // An indent of -1 gives compact text: {"a": 1} is stored as {"a":1}, and true as the four
      // letters. The replace handler puts a substitute character for invalid UTF-8, where the
      // default handler would throw.
      values[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  return values;
}

RemoteConfigFile::Values RemoteConfigFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return {};
  const auto size = std::filesystem::file_size(path, ec);
  // Checked before reading, so an oversized file is not pulled into memory. If the size cannot be
  // had, the read goes on and TryParse applies the same limit to the text.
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
