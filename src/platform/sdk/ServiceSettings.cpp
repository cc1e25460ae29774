/*
 * Reads the settings file into a struct and passes the result on to the network layer and the
 * remote-configuration service. Load finds and sizes the file, Parse checks the text and then each
 * member by itself, so one bad member leaves the others in force. Problems are logged and end in
 * defaults, never in an error to the caller. ApplyServiceSettings runs the whole chain and puts
 * the command line's address over the file's.
 */
#include "platform/sdk/ServiceSettings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/res/JsonValues.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/SdkRuntime.h"

namespace engine {

namespace {

// Only logs; the default survives because the caller leaves the field unassigned.
void WrongType(std::string_view source, std::string_view key, std::string_view wanted) {
  Log::Errorf("services: \"{}\" in {} must be {}; keeping its default", key, source, wanted);
}

}  // namespace

ServiceSettings ServiceSettings::Parse(std::string_view text, std::string_view source,
                                       const std::filesystem::path& dataDir) {
  ServiceSettings settings;
  // Both limits are tested before parsing, so the parser never sees text past them.
  if (text.size() > kMaxBytes || json_values::NestingDepth(text, kMaxDepth) > kMaxDepth) {
    Log::Errorf("services: {} is larger or deeper than a settings file can be; using the defaults", source);
    return settings;
  }
  // With exceptions off, a syntax error comes back as a discarded value, which the next test
  // catches.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Errorf("services: {} is not a JSON object; using the defaults", source);
    return settings;
  }
  if (auto it = root.find("remoteConfigUrl"); it != root.end()) {
    if (!it->is_string()) {
      WrongType(source, "remoteConfigUrl", "a text");
    } else if (!it->get<std::string>().empty() && !IsWebAddress(it->get<std::string>())) {
      Log::Errorf("services: \"remoteConfigUrl\" in {} is not an http or https address; ignored", source);
    } else {
      settings.remoteConfigUrl = it->get<std::string>();
    }
  }
  if (auto it = root.find("extraCaFile"); it != root.end()) {
    if (!it->is_string()) {
      WrongType(source, "extraCaFile", "a text");
    } else if (!it->get<std::string>().empty()) {
      const std::filesystem::path file(it->get<std::string>());
      // With a data directory of /data, "certs/ca.pem" becomes /data/certs/ca.pem, while
      // "/etc/ca.pem" stays as it is. Whether the file exists is not checked here.
      settings.extraCaFile = file.is_absolute() ? file : dataDir / file;
    }
  }
  if (auto it = root.find("maxResponseBytes"); it != root.end()) {
    // The unsigned test turns away -1, 1.5 and "100", and also 1e3, which the parser reads as
    // floating point. Zero needs its own test because it is unsigned too.
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0) {
      WrongType(source, "maxResponseBytes", "a whole number above 0");
    } else {
      settings.maxResponseBytes = it->get<std::uint64_t>();
    }
  }
  return settings;
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataDir) {
  const std::filesystem::path path = dataDir / "services.json";
  std::error_code ec;
  // An empty directory has to be caught here: the joined path would be plain services.json, looked
  // up in the working directory.
  if (dataDir.empty() || !std::filesystem::exists(path, ec)) return {};
  const auto size = std::filesystem::file_size(path, ec);
  // Unlike a missing file, one that exists but gives no size, such as a directory, is logged.
  if (ec || size > kMaxBytes) {
    Log::Errorf("services: {} cannot be read or is larger than {} bytes; using the defaults", path.string(),
                kMaxBytes);
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Parse(text, path.string(), dataDir);
}

// The remote address is not part of this; it goes to the service separately.
NetSettings ServiceSettings::Net() const {
  NetSettings net;
  net.maxResponseBytes = maxResponseBytes;
  net.extraCaFile = extraCaFile;
  return net;
}

void ApplyServiceSettings(const std::filesystem::path& dataDir, const std::string& remoteConfigUrlFlag) {
  ServiceSettings settings = ServiceSettings::Load(dataDir);
  if (!remoteConfigUrlFlag.empty()) settings.remoteConfigUrl = remoteConfigUrlFlag;
  Net::Configure(settings.Net());
  // Set even when empty, so applying settings again without an address puts the service back on
  // the local file.
  SdkRuntime::Instance().RemoteConfig().SetSourceUrl(settings.remoteConfigUrl);
  if (settings.remoteConfigUrl.empty()) {
    Log::Info("remote config: no address configured; reading remote_config.json of the data directory");
  } else {
    Log::Infof("remote config: fetching from {}", LoggableUrl(settings.remoteConfigUrl));
  }
}

}  // namespace engine
