// tablegen: compiles content/tables/<RowType>.json into the binary table image the game loads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "game/data/TableCompiler.h"

namespace {

constexpr const char* kUsage =
    "Usage: tablegen --in DIR --out FILE\n"
    "Compiles the table sources DIR/<RowType>.json into the table image FILE.\n"
    "Exits with status 1 and lists every problem when a source is invalid.\n"
    "\n"
    "  --in DIR     folder of the table sources\n"
    "  --out FILE   image to write\n"
    "  --help       show this help\n"
    "  --version    show the version\n";

// Status 2 marks a wrong command line; status 1 is kept for invalid sources and failed writes.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "tablegen: %s\nTry 'tablegen --help'.\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string in;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next argument as the value whatever it looks like, and steps i past it. False
    // means that the command line ended first.
    auto value = [&](std::string& target) {
      if (i + 1 >= argc) return false;
      target = argv[++i];
      return true;
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("tablegen 0.1.0");
      return 0;
    } else if (arg == "--in") {
      if (!value(in)) return UsageError("--in needs a folder");
    } else if (arg.starts_with("--in=")) {
      in = std::string(arg.substr(5));
    } else if (arg == "--out") {
      if (!value(out)) return UsageError("--out needs a file");
    } else if (arg.starts_with("--out=")) {
      // 6 is the length of "--out=", so the rest is the path.
      out = std::string(arg.substr(6));
    } else {
      return UsageError("unknown argument '" + std::string(arg) + "'");
    }
  }
  // Catches options that were left out as well as empty values such as "--in=".
  if (in.empty() || out.empty()) return UsageError("both --in and --out are required");

  game::TableCompileResult result = game::TableCompiler::CompileDirectory(in);
  // Leaves before the output is touched, so an existing image survives a failed compile.
  if (!result.ok) {
    for (const auto& error : result.errors) std::fprintf(stderr, "tablegen: %s\n", error.c_str());
    std::fprintf(stderr, "tablegen: %zu problem(s) in %s; %s not written\n", result.errors.size(), in.c_str(),
                 out.c_str());
    return 1;
  }

  // Write beside the target and rename, so a failed write never leaves a half image behind.
  std::filesystem::path target(out);
  std::filesystem::path temp = target;
  // Appending to the full path keeps the temporary file in the target's folder, so the rename does
  // not have to cross file systems.
  temp += ".tmp";
  {
    // The block ends the stream's life, which closes the file before it is renamed; Windows can
    // refuse to rename an open file.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(result.image.data()),
               static_cast<std::streamsize>(result.image.size()));
    if (!file) {
      std::fprintf(stderr, "tablegen: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    // The message is printed before the cleanup because remove reuses ec and would overwrite the
    // reason.
    std::fprintf(stderr, "tablegen: cannot replace %s: %s\n", out.c_str(), ec.message().c_str());
    std::filesystem::remove(temp, ec);
    return 1;
  }
  return 0;
}
