#pragma once
// The local source of the remote-configuration stand-in: `<data dir>/remote_config.json`, one JSON
// object of key to value. String values are taken as they are; any other value (a number, a nested
// record such as the "cfg" object) is kept as its compact JSON text, which is what the service
// would hand out for it. Null members are skipped. A number too large for a double (1e400) is
// logged and left out, with the rest of the file read. Anything else is logged and read as no values.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class RemoteConfigFile {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;

  // Larger files are refused: the service's own limit for a whole template is far below this.
  static constexpr std::size_t kMaxBytes = 1 << 20;
  // Deeper nesting is refused before parsing, so hostile input cannot exhaust the stack.
  static constexpr int kMaxDepth = 64;

  // `source` names the text in log lines.
  static Values Parse(std::string_view text, std::string_view source);
  // As Parse, but nullopt (logged) for a text that is refused rather than no values.
  static std::optional<Values> TryParse(std::string_view text, std::string_view source);
  // A missing file is no values, without a log line.
  static Values Load(const std::filesystem::path& path);
};

}  // namespace engine
