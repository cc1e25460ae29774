#pragma once
// Reads files of the application package. On the desktop the package is the installed content
// directory and its files are plain files, so this is a guarded file read; on a platform whose
// package assets are not files (Android) this class is where the asset reader is called instead.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class IOPackageLoader {
 public:
  static IOPackageLoader& Instance();

  // The package root (the content directory); paths given to GetBytes are relative to it.
  void SetRoot(const std::filesystem::path& root);
  const std::filesystem::path& Root() const { return root_; }
  bool isInit() const { return isInit_; }

  // The bytes of the package file at `path` (e.g. "ResEx/data.bytes"), or nullopt with a log line when
  // it is missing, unreadable or not inside the package.
  std::optional<std::vector<std::uint8_t>> GetBytes(std::string_view path) const;

 private:
  std::filesystem::path root_;
  bool isInit_ = false;
};

}  // namespace game
