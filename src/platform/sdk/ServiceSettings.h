#pragma once
// The player's settings for the outside services: `<data dir>/services.json`, one JSON object.
//
//   {"remoteConfigUrl": "https://config.example.org/roadbrawl.json",
//    "extraCaFile": "certs/private-ca.pem",
//    "maxResponseBytes": 33554432}
//
// `remoteConfigUrl` is where the remote configuration is fetched (an http or https address; none:
// the local remote_config.json). `extraCaFile` is a PEM file of certificate authorities trusted in
// addition to the system store, for a private server or a test; a relative path is taken from the
// data directory. No setting turns certificate verification off. A member of the wrong type is
// logged and keeps its default; a file that is not a JSON object is logged and read as no settings.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/net/NetSettings.h"

namespace engine {

struct ServiceSettings {
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  static constexpr int kMaxDepth = 16;

  std::string remoteConfigUrl;
  std::filesystem::path extraCaFile;
  std::uint64_t maxResponseBytes = NetSettings{}.maxResponseBytes;

  // `source` names the text in log lines; relative paths are taken from `dataDir`.
  static ServiceSettings Parse(std::string_view text, std::string_view source,
                               const std::filesystem::path& dataDir);
  // A missing file gives the defaults without a log line.
  static ServiceSettings Load(const std::filesystem::path& dataDir);

  NetSettings Net() const;
};

// Reads the settings of `dataDir`, lets `remoteConfigUrlFlag` (the command line's, when not empty)
// take the place of the file's address, and applies them to the web requests and the remote
// configuration. Logs where the remote configuration will come from.
void ApplyServiceSettings(const std::filesystem::path& dataDir, const std::string& remoteConfigUrlFlag);

}  // namespace engine
