/*
 * Checks how IOTools finds, decodes, writes and deletes resource files across two folders: a
 * writable update folder that takes precedence and a package folder that serves as fallback. Each
 * test starts with both paths handed to Init, puts files in place with plain stream helpers, and
 * then compares what IOTools returns with what is on disk. Failures are checked as false, null or
 * empty results, often with the logged message as well. The paths given to Init are static state
 * of IOTools, so Init has to run before any other call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "game/res/IOTools.h"
#include "platform/core/Log.h"

namespace game {
namespace {
namespace fs = std::filesystem;

// An ofstream does not create folders, so the parent is made first; the package folder, for one,
// does not exist until a test writes into it. The temporary stream closes at the end of its
// statement, so the content is on disk when this returns.
void WriteFile(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string, so tests that care about absence ask
// fs::exists instead.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives a missing result its own text, so that it cannot be mistaken for a file with no bytes.
std::string AsText(const std::optional<IOTools::Bytes>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<null>";
}

// A data directory and a content directory under a fresh temporary folder.
class IOToolsTest : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs apart. The folder is still removed first,
  // since process ids get reused and an aborted run may have left files behind.
  void SetUp() override {
    root = fs::temp_directory_path() / ("iotools-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    data = root / "data";
    content = root / "content";
    IOTools::Init(data, content);
    update = data / "Config" / "res";
    package = content / "ResEx";
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root, data, content, update, package;
};

TEST_F(IOToolsTest, InitSetsPathsAndCreatesUpdateDir) {
  EXPECT_TRUE(fs::is_directory(update));
  EXPECT_EQ(IOTools::updateResBasePath(), update.string() + "/");
  EXPECT_EQ(IOTools::packageResBasePath(), package.string() + "/");
  EXPECT_EQ(IOTools::packageResBaseWWWPath(), "file://" + package.string() + "/");
  EXPECT_EQ(IOTools::GetPackageResPath("a.bytes"), package.string() + "/a.bytes");
  EXPECT_EQ(IOTools::getUpdateResPath("a.bytes"), update.string() + "/a.bytes");
}

TEST_F(IOToolsTest, UpdateDirWinsOverPackage) {
  WriteFile(package / "data.bytes", "packaged");
  WriteFile(package / "only_package.txt", "pkg");
  EXPECT_EQ(AsText(IOTools::GetResFileData("data.bytes", true)), "packaged");
  EXPECT_EQ(IOTools::GetResUrlPath("data.bytes"), "file://" + package.string() + "/data.bytes");

  // From here the same name exists in both folders, and the update copy has to win whether or not
  // the package may be searched.
  ASSERT_TRUE(IOTools::WriteFileToUpdateDir("data.bytes", std::vector<std::uint8_t>{'n', 'e', 'w'}));
  EXPECT_TRUE(IOTools::IsResInUpdateDir("data.bytes"));
  EXPECT_EQ(AsText(IOTools::GetResFileData("data.bytes", true)), "new");
  EXPECT_EQ(AsText(IOTools::GetResFileData("data.bytes", false)), "new");
  EXPECT_EQ(IOTools::GetResUrlPath("data.bytes"), "file://" + update.string() + "/data.bytes");

  // Only in the package: found with fromPackage, null without.
  EXPECT_EQ(AsText(IOTools::GetResFileData("only_package.txt", true)), "pkg");
  EXPECT_FALSE(IOTools::GetResFileData("only_package.txt", false));
  EXPECT_FALSE(IOTools::GetResFileDataFromUpdateDir("only_package.txt"));

  // Deleting the update copy uncovers the packaged one again; the package file itself was never
  // touched.
  EXPECT_TRUE(IOTools::DeleteFileFromUpdateDir("data.bytes"));
  EXPECT_EQ(AsText(IOTools::GetResFileData("data.bytes", true)), "packaged");
}

TEST_F(IOToolsTest, MissingAndEmptyNamesAreLogged) {
  engine::LogCapture cap;
  EXPECT_FALSE(IOTools::GetResFileData("", true));
  EXPECT_FALSE(IOTools::GetResFileDataFromUpdateDir(""));
  // Both read functions log the same text for an empty name, one entry each.
  EXPECT_EQ(cap.Count("GetResFileData name is null!"), 2);
  EXPECT_FALSE(IOTools::GetResFileData("nothing.bytes", true));
  EXPECT_TRUE(cap.Contains("android Load package file error:ResEx/nothing.bytes"));
  EXPECT_FALSE(IOTools::GetResFileString("nothing.bytes", false));
  // An empty byte list is refused before anything reaches the disk, so no zero-length file is left
  // to hide a packaged one.
  EXPECT_FALSE(IOTools::WriteFileToUpdateDir("empty.bytes", {}));
  EXPECT_FALSE(fs::exists(update / "empty.bytes"));
}

TEST_F(IOToolsTest, StringsAreDecodedByByteOrderMark) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // Strings with embedded zero bytes need an explicit length, or they would end at the first zero.
  // The UTF-16 LE literal is split because the A would otherwise be read as another hex digit of
  // \xFE. The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so the longer one
  // has to be tried first. An invalid UTF-8 byte becomes U+FFFD, which is EF BF BD.
  const std::vector<Case> cases = {
      {"plain", "{\"a\":1}", "{\"a\":1}"},
      {"utf8bom", "\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
      {"utf16le",
       std::string("\xFF\xFE"
                   "A\0\xe9\0",
                   6),
       "A\xc3\xa9"},
      {"utf16be", std::string("\xFE\xFF\0A\0\xe9", 6), "A\xc3\xa9"},
      {"utf32le", std::string("\xFF\xFE\0\0A\0\0\0", 8), "A"},
      {"badutf8", "a\xff", "a\xef\xbf\xbd"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    WriteFile(package / c.name, c.bytes);
    auto text = IOTools::GetResFileString(c.name, true);
    // An empty file must still give a present, empty string; null is kept for files that could not
    // be read. The assertion also guards the dereference below.
    ASSERT_TRUE(text) << c.name;
    EXPECT_EQ(*text, c.text) << c.name;
  }
}

TEST_F(IOToolsTest, WritesReplaceAndCreateSubfolders) {
  ASSERT_TRUE(IOTools::writeStringToUpdateDir("levels/l1.txt", "one"));
  // Writing again replaces the whole content instead of appending, and the temporary file beside
  // the target must be gone afterwards.
  ASSERT_TRUE(IOTools::writeStringToUpdateDir("levels/l1.txt", "two"));
  EXPECT_EQ(ReadFile(update / "levels" / "l1.txt"), "two");
  EXPECT_FALSE(fs::exists(update / "levels" / "l1.txt.tmp~"));
  EXPECT_EQ(IOTools::GetResFileString("levels/l1.txt", false), "two");
}

// The same name climbs to different places from each base: "../../secret.txt" reaches the planted
// file from content/ResEx, while the deeper data/Config/res needs "../../../secret.txt". The last
// name leads back into the package folder and is refused all the same, so a name is not excused by
// where it ends up.
TEST_F(IOToolsTest, NamesCannotEscapeTheirFolders) {
  WriteFile(root / "secret.txt", "secret");
  WriteFile(data / "prefs.sqlite", "db");
  engine::LogCapture cap;
  for (const char* name : {"../../secret.txt", "../../../secret.txt", "a/../../prefs.sqlite", "/etc/passwd",
                           "..", "../../content/ResEx/x"}) {
    EXPECT_FALSE(IOTools::GetResFileData(name, true)) << name;
    EXPECT_FALSE(IOTools::IsResInUpdateDir(name)) << name;
    EXPECT_FALSE(IOTools::writeStringToUpdateDir(name, "x")) << name;
    EXPECT_FALSE(IOTools::DeleteFileFromUpdateDir(name)) << name;
    EXPECT_EQ(IOTools::GetPackageResPath(name), "") << name;
  }
  EXPECT_TRUE(cap.Contains("Refused resource file name"));
  // Reading the planted files back shows that none of the refused writes and deletes reached them.
  EXPECT_EQ(ReadFile(root / "secret.txt"), "secret");
  EXPECT_EQ(ReadFile(data / "prefs.sqlite"), "db");
}

TEST_F(IOToolsTest, DeleteAllFilesKeepsSubfoldersUnlessRecursive) {
  WriteFile(update / "a.bytes", "a");
  WriteFile(update / "sub" / "b.bytes", "b");
  // Without recursion only the files directly in the folder go. ClearAllUpdateRes then removes the
  // subfolders too, but keeps the update folder itself.
  EXPECT_TRUE(IOTools::DeleteAllFiles(update, false));
  EXPECT_FALSE(fs::exists(update / "a.bytes"));
  EXPECT_TRUE(fs::exists(update / "sub" / "b.bytes"));
  EXPECT_TRUE(IOTools::ClearAllUpdateRes());
  EXPECT_FALSE(fs::exists(update / "sub"));
  EXPECT_TRUE(fs::is_directory(update));

  engine::LogCapture cap;
  EXPECT_FALSE(IOTools::DeleteAllFiles(root / "missing", true));
  EXPECT_FALSE(IOTools::ExistSameNameFile(root / "missing", "a"));
  // One entry from each of the two calls on the missing folder.
  EXPECT_EQ(cap.Count("Error, dir不存在：" + (root / "missing").string()), 2);
}

// Existing files are protected only while the last argument is false. Name order makes the partial
// result predictable: a.txt is copied, b.txt stops the run, and c.txt is never reached. Nothing is
// rolled back.
TEST_F(IOToolsTest, MoveFilesCopiesInNameOrderAndNeverOverwrites) {
  fs::path from = root / "from", to = root / "to";
  WriteFile(from / "a.txt", "new a");
  WriteFile(from / "b.txt", "new b");
  WriteFile(from / "c.txt", "new c");
  WriteFile(from / "sub" / "d.txt", "not copied");
  WriteFile(to / "b.txt", "old b");

  engine::LogCapture cap;
  EXPECT_FALSE(IOTools::MoveFiles(from, to, false));
  EXPECT_TRUE(cap.Contains("b.txt"));
  EXPECT_EQ(ReadFile(to / "a.txt"), "new a");  // before the conflict
  EXPECT_EQ(ReadFile(to / "b.txt"), "old b");  // kept
  EXPECT_FALSE(fs::exists(to / "c.txt"));      // after the conflict
  EXPECT_TRUE(IOTools::ExistSameNameFile(to, "b.txt"));
  EXPECT_FALSE(IOTools::ExistSameNameFile(to, "c.txt"));

  // With overwriting allowed the run passes b.txt and reaches c.txt. Subfolders are still skipped.
  EXPECT_TRUE(IOTools::MoveFiles(from, to, true));
  EXPECT_EQ(ReadFile(to / "b.txt"), "new b");
  EXPECT_EQ(ReadFile(to / "c.txt"), "new c");
  EXPECT_FALSE(fs::exists(to / "sub"));
  EXPECT_TRUE(fs::exists(from / "a.txt"));  // sources stay

  cap.Clear();
  EXPECT_FALSE(IOTools::MoveFiles(root / "nowhere", to, false));
  EXPECT_TRUE(cap.Contains("Error, dir不存在：" + (root / "nowhere").string()));
}

}  // namespace
}  // namespace game
