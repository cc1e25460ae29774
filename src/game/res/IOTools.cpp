/*
 * Maps resource names to files in the update directory and the package, and reads, writes and
 * deletes them. Init fills one static set of paths and hands the content root to IOPackageLoader,
 * so it has to come first; until then the name-based calls log and fail. Reads prefer the update
 * directory, and package reads go through IOPackageLoader. Writes by name end in WriteReplacing,
 * while the directory helpers take plain paths and work without Init.
 */
#include "game/res/IOTools.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "game/res/IOPackageLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/res/Files.h"

namespace game {
namespace fs = std::filesystem;

namespace {

// The three strings end in a slash, so a relative name can be appended directly.
struct Paths {
  fs::path updateDir;
  std::string updateResBasePath;
  std::string packageResBasePath;
  std::string packageResBaseWWWPath;
  bool init = false;
};

Paths& State() {
  static Paths paths;
  return paths;
}

bool CheckInit() {
  if (State().init) return true;
  engine::Log::Error("IOTools used before Init");
  return false;
}

// Nullopt stands both for a call before Init and for a refused name; callers treat the two alike.
std::optional<fs::path> UpdatePath(std::string_view name) {
  if (!CheckInit()) return std::nullopt;
  return engine::files::ResolveBelow(State().updateDir, name);
}

std::string WithTrailingSlash(const fs::path& dir) {
  std::string text = dir.string();
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

// The error_code overload turns a failed lookup into false instead of an exception.
bool DirExists(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  engine::Log::Errorf("Error, dir不存在：{}", dir.string());
  return false;
}

// Writes the whole content to a sibling file, "data.bytes.tmp~" for "data.bytes", and then renames
// it over the target. If either step fails, the temporary is removed and the old target stays as
// it was.
bool WriteReplacing(const fs::path& path, const char* data, std::size_t size) {
  std::error_code ec;
  // The result is not checked here: without the directory, opening the temporary fails and is
  // reported below.
  fs::create_directories(path.parent_path(), ec);
  fs::path temp = path;
  temp += ".tmp~";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(data, static_cast<std::streamsize>(size));
    // Flushing before the test brings out errors of buffered data, such as a full disk, which
    // write alone may not show yet.
    out.flush();
    if (!out) {
      engine::Log::Errorf("Cannot write file: {}", path.string());
      fs::remove(temp, ec);
      return false;
    }
  }
  // The stream's block has ended by now, so the temporary is closed before it is renamed.
  fs::rename(temp, path, ec);
  if (ec) {
    engine::Log::Errorf("Cannot write file: {} ({})", path.string(), ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// Picks the decoder by the leading mark and passes on the bytes after it. For example FF FE 41 00
// skips two bytes and decodes 41 00 as little-endian UTF-16, giving "A". Bytes without a mark are
// taken as UTF-8.
std::string DecodeText(const std::vector<std::uint8_t>& bytes) {
  std::span<const std::uint8_t> all(bytes);
  auto starts = [&](std::initializer_list<std::uint8_t> mark) {
    // The size test comes first so that a file shorter than the mark is not read past its end.
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
  };
  // UTF-32 LE before UTF-16 LE: its mark begins with the UTF-16 one.
  if (starts({0xFF, 0xFE, 0x00, 0x00})) return engine::Utf32ToUtf8(all.subspan(4), false);
  if (starts({0x00, 0x00, 0xFE, 0xFF})) return engine::Utf32ToUtf8(all.subspan(4), true);
  if (starts({0xFF, 0xFE})) return engine::Utf16ToUtf8(all.subspan(2), false);
  if (starts({0xFE, 0xFF})) return engine::Utf16ToUtf8(all.subspan(2), true);
  std::size_t skip = starts({0xEF, 0xBB, 0xBF}) ? 3 : 0;
  return engine::SanitizeUtf8(
      std::string_view(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip));
}

}  // namespace

void IOTools::Init(const fs::path& dataDir, const fs::path& contentDir) {
  std::error_code ec;
  Paths& paths = State();
  // Absolute paths keep the locations fixed if the working directory changes later; if the
  // conversion fails, the path is used as given.
  fs::path data = fs::absolute(dataDir, ec);
  if (ec) data = dataDir;
  fs::path content = fs::absolute(contentDir, ec);
  if (ec) content = contentDir;
  paths.updateDir = data / "Config" / "res";
  paths.updateResBasePath = WithTrailingSlash(paths.updateDir);
  paths.packageResBasePath = WithTrailingSlash(content / "ResEx");
  paths.packageResBaseWWWPath = "file://" + paths.packageResBasePath;
  paths.init = true;
  // The loader gets the content directory itself, not its ResEx folder, because GetPackageFileData
  // puts "ResEx/" before the name.
  IOPackageLoader::Instance().SetRoot(content);
  fs::create_directories(paths.updateDir, ec);
  // Failing to create the directory is logged, but the class stays initialised and package files
  // can still be read.
  if (ec) engine::Log::Errorf("Cannot create update directory {}: {}", paths.updateResBasePath, ec.message());
}

bool IOTools::IsInit() { return State().init; }
// These return references into the static paths: empty before Init, and changed by a later Init.
const std::string& IOTools::updateResBasePath() { return State().updateResBasePath; }
const std::string& IOTools::packageResBasePath() { return State().packageResBasePath; }
const std::string& IOTools::packageResBaseWWWPath() { return State().packageResBaseWWWPath; }

std::optional<IOTools::Bytes> IOTools::GetResFileData(std::string_view name, bool fromPackage) {
  if (name.empty()) {
    engine::Log::Error("GetResFileData name is null!");
    return std::nullopt;
  }
  // Once the update directory has the file, its result is final: if reading it fails, the package
  // copy is not tried.
  if (IsResInUpdateDir(name)) return GetResFileDataFromUpdateDir(name);
  if (fromPackage) return GetPackageFileData(name);
  return std::nullopt;
}

std::optional<IOTools::Bytes> IOTools::GetResFileDataFromUpdateDir(std::string_view name) {
  if (name.empty()) {
    engine::Log::Error("GetResFileData name is null!");
    return std::nullopt;
  }
  auto path = UpdatePath(name);
  if (!path) return std::nullopt;
  return engine::files::ReadAll(*path);
}

std::optional<IOTools::Bytes> IOTools::GetPackageFileData(std::string_view name) {
  return IOPackageLoader::Instance().GetBytes("ResEx/" + std::string(name));
}

std::optional<std::string> IOTools::GetResFileString(std::string_view name, bool fromPackage) {
  auto bytes = GetResFileData(name, fromPackage);
  if (!bytes) return std::nullopt;
  return DecodeText(*bytes);
}

bool IOTools::IsResInUpdateDir(std::string_view name) {
  auto path = UpdatePath(name);
  return path && engine::files::IsFile(*path);
}

std::string IOTools::GetResUrlPath(std::string_view resName) {
  if (IsResInUpdateDir(resName)) return "file://" + getUpdateResPath(resName);
  return GetPackageResWWWPath(resName);
}

std::string IOTools::GetPackageResPath(std::string_view resName) {
  // The resolved path serves just as a check; the returned text is the base plus the name as
  // given, not normalised.
  if (!CheckInit() || !engine::files::ResolveBelow(State().packageResBasePath, resName)) return {};
  return State().packageResBasePath + std::string(resName);
}

std::string IOTools::GetPackageResWWWPath(std::string_view resName) {
  if (!CheckInit() || !engine::files::ResolveBelow(State().packageResBasePath, resName)) return {};
  return State().packageResBaseWWWPath + std::string(resName);
}

std::string IOTools::getUpdateResPath(std::string_view resName) {
  if (!UpdatePath(resName)) return {};
  return State().updateResBasePath + std::string(resName);
}

std::string IOTools::GetUpdateBasePath() { return State().updateResBasePath; }

bool IOTools::WriteFileToUpdateDir(std::string_view name, std::span<const std::uint8_t> data) {
  // Empty data is refused before the path is looked at, so an existing file keeps its content.
  // writeStringToUpdateDir differs: an empty string replaces the file with an empty one.
  if (data.empty()) return false;
  auto path = UpdatePath(name);
  if (!path) return false;
  return WriteReplacing(*path, reinterpret_cast<const char*>(data.data()), data.size());
}

bool IOTools::writeStringToUpdateDir(std::string_view name, std::string_view str) {
  auto path = UpdatePath(name);
  if (!path) return false;
  return WriteReplacing(*path, str.data(), str.size());
}

bool IOTools::DeleteFileFromUpdateDir(std::string_view name) {
  auto path = UpdatePath(name);
  if (!path) return false;
  if (!engine::files::IsFile(*path)) return true;
  std::error_code ec;
  fs::remove(*path, ec);
  if (ec) {
    engine::Log::Errorf("Cannot delete file {}: {}", path->string(), ec.message());
    return false;
  }
  return true;
}

bool IOTools::DeleteAllFiles(const fs::path& dir, bool recursive) {
  if (!DirExists(dir)) return false;
  std::error_code ec;
  // The entries are collected before anything is deleted, because changing a directory while
  // iterating over it leaves open what the iterator still returns.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  // A listing that broke off makes the result false, yet the entries found so far are still
  // deleted.
  bool ok = !ec;
  for (const auto& entry : entries) {
    std::error_code entryEc;
    // symlink_status does not follow links, so a link to a directory counts as a file: the link
    // goes and its target's content stays.
    bool isDir = fs::is_directory(fs::symlink_status(entry, entryEc));
    if (isDir && !recursive) continue;
    if (isDir) {
      fs::remove_all(entry, entryEc);
    } else {
      fs::remove(entry, entryEc);
    }
    if (entryEc) {
      engine::Log::Errorf("Cannot delete {}: {}", entry.string(), entryEc.message());
      // One failure does not stop the loop; the remaining entries are still tried.
      ok = false;
    }
  }
  return ok;
}

bool IOTools::ClearAllUpdateRes() {
  if (!CheckInit()) return false;
  // Empties the update directory but leaves the directory itself, ready for later writes.
  return DeleteAllFiles(State().updateDir, true);
}

// Looks at regular files directly in the directory and compares the full name, extension included.
bool IOTools::ExistSameNameFile(const fs::path& dir, std::string_view fileName) {
  if (!DirExists(dir)) return false;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().filename() == fileName) return true;
  }
  return false;
}

bool IOTools::MoveFiles(const fs::path& originDic, const fs::path& desDic, bool clearDesDicFirst) {
  if (!DirExists(originDic)) return false;
  std::error_code ec;
  // The result is ignored: a target that does not exist yet logs an error and returns false here,
  // and is created next.
  if (clearDesDicFirst) DeleteAllFiles(desDic, true);
  fs::create_directories(desDic, ec);
  std::vector<fs::path> files;
  for (fs::directory_iterator it(originDic, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc)) files.push_back(it->path());
  }
  if (ec) {
    engine::Log::Errorf("Cannot list {}: {}", originDic.string(), ec.message());
    return false;
  }
  // Directory order is unspecified, so sorting makes it predictable which files were copied when
  // one fails. With a, b and c where b is taken, a is copied and c is not.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    fs::path target = desDic / file.filename();
    // copy_options::none refuses an existing target, so nothing already there is ever replaced.
    fs::copy_file(file, target, fs::copy_options::none, ec);
    if (ec) {
      engine::Log::Errorf("MoveFiles: cannot copy {} to {}: {}", file.string(), target.string(),
                          ec.message());
      return false;
    }
  }
  return true;
}

}  // namespace game
