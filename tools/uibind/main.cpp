// uibind: generates the binding classes of a UI package (one <Package>_<Item>Uis class per item with
// named children) into a folder of the build tree.
#include <cstdio>
#include <string>
#include <string_view>

#include "uibind/BindingEmitter.h"
#include "uibind/OutputWriter.h"
#include "uibind/PackageReader.h"

namespace {

constexpr const char* kUsage =
    "Usage: uibind --package FILE --out DIR [--include-prefix PREFIX]\n"
    "Writes the binding classes of the UI package FILE into DIR: <Package>_Uis.h (every binding),\n"
    "<Package>_Uis.cpp, <Package>_UisSupport.h and one <Package>_<Item>Uis.h per bound item.\n"
    "Files whose text is unchanged are left alone. Exits with status 1 and lists every problem\n"
    "when the package cannot be bound.\n"
    "\n"
    "  --package FILE           the package (content/ui/<Package>.json)\n"
    "  --out DIR                folder to write\n"
    "  --include-prefix PREFIX  folder the generated headers include each other by (default \"ui/\")\n"
    "  --help                   show this help\n"
    "  --version                show the version\n";

// Returns the exit status so that callers can write `return UsageError(...)`. Status 2 sets a
// command line mistake apart from status 1, which main returns when reading, binding or writing
// fails.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "uibind: %s\nTry 'uibind --help'.\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string package;
  std::string out;
  // Has to match the default named in kUsage, which is separate text. A repeated option overwrites
  // the earlier value, so the last one wins.
  std::string prefix = "ui/";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Call only after `is` has matched the same option. In the form `--out build` it advances the
    // loop's own i, so the loop does not parse `build` as an option; it returns false when no
    // argument follows.
    auto value = [&](std::string_view option, std::string& target) {
      if (arg == option) {
        if (i + 1 >= argc) return false;
        target = argv[++i];
        return true;
      }
      // The extra 1 skips the '='. For `--out=build` this is substr(6), giving `build`; `--out=`
      // gives an empty string.
      target = std::string(arg.substr(option.size() + 1));
      return true;
    };
    // Requiring '=' right after the name keeps `--output` from matching `--out`. The size test
    // must come before the index.
    auto is = [&](std::string_view option) {
      return arg == option ||
             (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("uibind 0.1.0");
      return 0;
    } else if (is("--package")) {
      if (!value("--package", package)) return UsageError("--package needs a file");
    } else if (is("--out")) {
      if (!value("--out", out)) return UsageError("--out needs a folder");
    } else if (is("--include-prefix")) {
      if (!value("--include-prefix", prefix)) return UsageError("--include-prefix needs a folder");
    } else {
      return UsageError("unknown argument '" + std::string(arg) + "'");
    }
  }
  // Also catches `--package=` and `--out=`, whose values are empty.
  if (package.empty() || out.empty()) return UsageError("both --package and --out are required");

  uibind::ReadResult read = uibind::PackageReader::ReadFile(package);
  if (!read.ok()) {
    for (const std::string& e : read.errors)
      std::fprintf(stderr, "uibind: %s: %s\n", package.c_str(), e.c_str());
    return 1;
  }
  // Emit is not given the output folder; its files reach Write only once reading and binding have
  // both succeeded.
  uibind::EmitResult emitted = uibind::BindingEmitter::Emit(read.package, prefix);
  if (!emitted.ok()) {
    for (const std::string& e : emitted.errors)
      std::fprintf(stderr, "uibind: %s: %s\n", package.c_str(), e.c_str());
    return 1;
  }
  std::string error;
  if (!uibind::OutputWriter::Write(out, emitted.files, error)) {
    std::fprintf(stderr, "uibind: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
