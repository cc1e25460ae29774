/*
 * Keeps one process-wide package root and reads files below it; SetRoot has to run before
 * GetBytes, which until then logs and returns nullopt.
 */
#include "game/res/IOPackageLoader.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/res/Files.h"

namespace game {

IOPackageLoader& IOPackageLoader::Instance() {
  static IOPackageLoader instance;
  return instance;
}

void IOPackageLoader::SetRoot(const std::filesystem::path& root) {
  root_ = root;
  // An empty root counts as not set and turns reads off again.
  isInit_ = !root.empty();
}

std::optional<std::vector<std::uint8_t>> IOPackageLoader::GetBytes(std::string_view path) const {
  if (!isInit_) {
    engine::Log::Errorf("android Load package file error:{} (package root not set)", path);
    return std::nullopt;
  }
  auto full = engine::files::ResolveBelow(root_, path);
  std::optional<std::vector<std::uint8_t>> bytes;
  // A refused path leaves bytes empty and so ends in the same log line as a failed read.
  if (full) bytes = engine::files::ReadAll(*full);
  if (!bytes) engine::Log::Errorf("android Load package file error:{}", path);
  return bytes;
}

}  // namespace game
