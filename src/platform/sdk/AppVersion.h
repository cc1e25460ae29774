#pragma once
// The running application's version string, digits separated by "." (e.g. "0.1.0"). It can be
// pinned so that version checks can be exercised.
#include <optional>
#include <string>

namespace engine {

class AppVersion {
 public:
  static std::string Get();
  // Nothing restores the built-in version.
  static void Set(std::optional<std::string> version);
};

}  // namespace engine
