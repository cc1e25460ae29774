#pragma once
// Settings every web request of the process follows. Certificate verification of HTTPS servers
// (the peer and the host name) is always on and is not among them: the system's certificate store
// is always trusted, and an extra certificate file can only add to it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct NetSettings {
  // Bodies above this are refused (declared or counted, after content decoding).
  std::uint64_t maxResponseBytes = 32ull * 1024 * 1024;
  // Redirects followed before the request fails.
  int maxRedirects = 5;
  // Connecting gives up after this many seconds even when the request's own timeout is longer.
  double connectTimeoutSeconds = 30.0;
  // A PEM file of certificate authorities trusted in addition to the system store; empty = none.
  std::filesystem::path extraCaFile;
  std::string userAgent;  // empty: "Roadbrawl/<version>"
};

class Net {
 public:
  // Applies to requests sent afterwards. An extra certificate file that cannot be read is logged
  // and left out (only the system store is trusted then).
  static void Configure(const NetSettings& settings);
  static const NetSettings& Settings();
  // The system store followed by the extra certificates, when there are extra ones; else null
  // (the transport then uses the system store itself).
  static std::shared_ptr<const std::string> TrustBundle();
};

}  // namespace engine
