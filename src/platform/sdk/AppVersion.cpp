#include "platform/sdk/AppVersion.h"

// The build passes the project version; this default keeps other builds working.
#ifndef ROADBRAWL_VERSION
#define ROADBRAWL_VERSION "0.1.0"
#endif

namespace engine {

namespace {
std::optional<std::string>& Pinned() {
  static std::optional<std::string> version;
  return version;
}
}  // namespace

std::string AppVersion::Get() { return Pinned().value_or(ROADBRAWL_VERSION); }

void AppVersion::Set(std::optional<std::string> version) { Pinned() = std::move(version); }

}  // namespace engine
