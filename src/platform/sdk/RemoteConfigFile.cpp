#include "platform/sdk/RemoteConfigFile.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/res/JsonValues.h"

namespace engine {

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
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    Log::Errorf("remote config: {} is not valid JSON; using no values", source);
    return std::nullopt;
  }
  if (!root.is_object()) {
    Log::Errorf("remote config: {} is not a JSON object; using no values", source);
    return std::nullopt;
  }
  for (const auto& [key, value] : root.items()) {
    if (value.is_null()) continue;
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else {
      values[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  return values;
}

RemoteConfigFile::Values RemoteConfigFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return {};
  const auto size = std::filesystem::file_size(path, ec);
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
