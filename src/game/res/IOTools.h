#pragma once
// Raw data files (data.bytes above all): looked up first in the update directory of the writable data
// directory, then in the package folder "ResEx" of the content directory. Names are relative paths
// below those folders; a name that is absolute or climbs out with ".." is refused with a log line.
// Nothing here throws: file errors are logged and reported through the return value.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class IOTools {
 public:
  static constexpr std::string_view PlatformFolderName = "android";
  static constexpr std::string_view abSuffix = ".aa";

  using Bytes = std::vector<std::uint8_t>;

  // Update directory `<dataDir>/Config/res/` (created when missing), package folder
  // `<contentDir>/ResEx/`, and the package folder as a "file://" location.
  static void Init(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir);
  static bool IsInit();

  static const std::string& updateResBasePath();
  static const std::string& packageResBasePath();
  static const std::string& packageResBaseWWWPath();

  // From the update directory when the file is there, else from the package when `fromPackage`.
  static std::optional<Bytes> GetResFileData(std::string_view name, bool fromPackage);
  static std::optional<Bytes> GetResFileDataFromUpdateDir(std::string_view name);
  static std::optional<Bytes> GetPackageFileData(std::string_view name);
  // The file as UTF-8 text: a UTF-8 byte-order mark is dropped, UTF-16 and UTF-32 with a byte-order
  // mark are converted, ill-formed bytes become U+FFFD. Nullopt when there is no file.
  static std::optional<std::string> GetResFileString(std::string_view name, bool fromPackage);
  static bool IsResInUpdateDir(std::string_view name);

  // "file://" + the file's path, from the update directory when it is there, else from the package.
  static std::string GetResUrlPath(std::string_view resName);
  // Base path + name; the empty text for a refused name.
  static std::string GetPackageResPath(std::string_view resName);
  static std::string GetPackageResWWWPath(std::string_view resName);
  static std::string getUpdateResPath(std::string_view resName);
  static std::string GetUpdateBasePath();

  // Writes replace the file (through a temporary beside it, so a crash leaves the old or the new
  // file, never half of one). Empty data writes nothing. True when the file was written.
  static bool WriteFileToUpdateDir(std::string_view name, std::span<const std::uint8_t> data);
  static bool writeStringToUpdateDir(std::string_view name, std::string_view str);
  // True when the file is gone afterwards (also when there was none).
  static bool DeleteFileFromUpdateDir(std::string_view name);

  // Deletes the files directly in `dir`, and its subdirectories with their content when `recursive`.
  static bool DeleteAllFiles(const std::filesystem::path& dir, bool recursive);
  static bool ClearAllUpdateRes();
  static bool ExistSameNameFile(const std::filesystem::path& dir, std::string_view fileName);
  // Copies the files directly in `originDic` into `desDic` in name order; the sources stay. A copy
  // never overwrites: at the first file whose name is taken in `desDic` it logs and returns false, and
  // no later file is copied.
  static bool MoveFiles(const std::filesystem::path& originDic, const std::filesystem::path& desDic,
                        bool clearDesDicFirst);
};

}  // namespace game
