#pragma once
// File helpers for every reader of files below a base folder: resources, the update directory, the
// package folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::files {

// `base` / `name` when `name` is a relative path that stays below `base` (no root, no "..", no NUL);
// nullopt otherwise, with a log line naming the refused name.
std::optional<std::filesystem::path> ResolveBelow(const std::filesystem::path& base, std::string_view name);

// `path` inside `base`: a relative path as ResolveBelow takes it, or an absolute one that still lies
// below `base` once its "." and ".." parts are resolved. Nullopt otherwise, logged.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& base, std::string_view path);

bool IsFile(const std::filesystem::path& path);

// The whole file, or nullopt when it is missing or cannot be read (logged, except for missing).
std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path);

}  // namespace engine::files
