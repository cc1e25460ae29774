/*
 * Turns names into paths below a base folder and reads whole files. ResolveInside reduces an
 * absolute path to one relative to the base and passes it to ResolveBelow, which makes the final
 * checks and joins it. Resolving works on the path text alone, so a resolved path need not exist;
 * ReadAll looks at the disk.
 */
#include "platform/res/Files.h"

#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace engine::files {

std::optional<std::filesystem::path> ResolveBelow(const std::filesystem::path& base, std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    Log::Errorf("Refused resource file name: \"{}\"", name);
    return std::nullopt;
  }
  std::filesystem::path relative(name);
  // Joining a rooted path with operator/ could discard the base, so both kinds of root are
  // refused.
  if (relative.has_root_name() || relative.has_root_directory()) {
    Log::Errorf("Refused resource file name (absolute): {}", name);
    return std::nullopt;
  }
  for (const auto& part : relative) {
    // Compares whole parts: "a..b" passes, while "a/../b" is refused although it would end up
    // below the base.
    if (part == "..") {
      Log::Errorf("Refused resource file name (leaves its folder): {}", name);
      return std::nullopt;
    }
  }
  return base / relative;
}

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& base, std::string_view path) {
  const std::filesystem::path given(path);
  if (!given.is_absolute()) return ResolveBelow(base, path);
  if (base.empty() || path.find('\0') != std::string_view::npos) {
    Log::Errorf("Refused file name (outside the data directory): {}", path);
    return std::nullopt;
  }
  const std::filesystem::path root = std::filesystem::absolute(base).lexically_normal();
  const std::filesystem::path relative = given.lexically_normal().lexically_relative(root);
  // With base /data, "/data/x/../y.txt" becomes "y.txt" and passes, while "/data2/y.txt" becomes
  // "../data2/y.txt" and is refused. "." is the base folder itself, and an empty result means that
  // no relative path exists.
  if (relative.empty() || relative == "." || *relative.begin() == "..") {
    Log::Errorf("Refused file name (outside the data directory): {}", path);
    return std::nullopt;
  }
  return ResolveBelow(base, relative.string());
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path) {
  if (!IsFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Errorf("Cannot open file: {}", path.string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  // An empty file skips the read and gives an empty vector, not nullopt.
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Failed seeks and short reads both leave the stream in a failed state, so one test covers them.
  if (!in) {
    Log::Errorf("Cannot read file: {}", path.string());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine::files
