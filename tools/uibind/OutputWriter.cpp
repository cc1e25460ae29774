/*
 * Brings a folder in line with a list of generated texts, file by file, and stops at the first
 * failure; files handled before it keep their new content.
 */
#include "uibind/OutputWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace uibind {

bool OutputWriter::Write(const std::string& folder, const std::vector<GeneratedFile>& files,
                         std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder + ": " + ec.message();
    return false;
  }
  for (const GeneratedFile& file : files) {
    fs::path path = fs::path(folder) / file.name;
    {
      std::ifstream in(path, std::ios::binary);
      if (in) {
        // Both sides are compared as raw bytes, hence the binary mode here and in the write below.
        // The block closes the file before it may be replaced.
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == file.text) continue;
      }
    }
    // Written beside the target and renamed, so a failed run never leaves half a file behind.
    fs::path temp = path;
    temp += ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << file.text;
      // Flushing first brings out write errors still hidden in the buffer.
      if (!out.flush()) {
        error = "cannot write " + temp.string();
        return false;
      }
    }
    fs::rename(temp, path, ec);
    if (ec) {
      error = "cannot replace " + path.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace uibind
