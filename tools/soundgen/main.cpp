// soundgen: synthesises the game's sound clips from the recipes in content/sounds.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "soundgen/Catalog.h"
#include "soundgen/Recipe.h"
#include "soundgen/Synth.h"
#include "soundgen/Wav.h"

namespace {

constexpr const char* kUsage =
    "Usage: soundgen --recipes DIR --out DIR [--table FILE]\n"
    "Synthesises every recipe DIR/<name>.json into OUT/<name>.wav (16-bit PCM mono, 44100 Hz).\n"
    "Writes nothing and exits with status 1, listing every problem, when a recipe is broken or when a\n"
    "clip of the sound table has no recipe.\n"
    "\n"
    "  --recipes DIR   folder of the recipes\n"
    "  --out DIR       folder of the clips (created when missing)\n"
    "  --table FILE    sound table (JSON rows with \"clipPath\": \"Sounds/<name>\") whose clips must\n"
    "                  all have a recipe\n"
    "  --help          show this help\n"
    "  --version       show the version\n";

// Bad arguments give status 2, while broken recipes and failed writes give 1, so a script can tell
// them apart.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "soundgen: %s\nTry 'soundgen --help'.\n", message.c_str());
  return 2;
}

// The name is the recipe's file name without its extension, and becomes the name of the .wav file.
struct Clip {
  std::string name;
  soundgen::Recipe recipe;
};

}  // namespace

int main(int argc, char** argv) {
  std::string recipesDir;
  std::string outDir;
  std::string table;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Accepts both "--out DIR" and "--out=DIR". The first form steps i past the value it takes.
    // False means either another option or a missing value, which is why the error message below
    // covers both cases.
    auto option = [&](std::string_view name, std::string& target) {
      if (arg == name) {
        if (i + 1 >= argc) return false;
        target = argv[++i];
        return true;
      }
      std::string prefix = std::string(name) + "=";
      if (!arg.starts_with(prefix)) return false;
      target = std::string(arg.substr(prefix.size()));
      return true;
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("soundgen 0.1.0");
      return 0;
    } else if (!option("--recipes", recipesDir) && !option("--out", outDir) && !option("--table", table)) {
      return UsageError("unknown or incomplete argument '" + std::string(arg) + "'");
    }
  }
  // Also catches an empty value such as "--out=".
  if (recipesDir.empty() || outDir.empty()) return UsageError("both --recipes and --out are required");

  std::vector<std::string> errors;
  std::vector<Clip> clips;
  for (const auto& file : soundgen::RecipeFiles(recipesDir, errors)) {
    soundgen::RecipeResult parsed = soundgen::LoadRecipe(file);
    // Goes on after a broken recipe, so that one run lists the problems of all of them.
    if (!parsed.recipe) {
      errors.push_back(parsed.error);
      continue;
    }
    clips.push_back({file.stem().string(), std::move(*parsed.recipe)});
  }
  if (!table.empty()) {
    for (const std::string& name : soundgen::ClipNamesFromTable(table, errors)) {
      auto file = std::filesystem::path(recipesDir) / (name + ".json");
      std::error_code ignored;
      // Looks for the file rather than for a loaded clip, so a recipe that exists but failed to
      // parse is not reported a second time as missing.
      if (!std::filesystem::is_regular_file(file, ignored)) {
        errors.push_back(table + ": clip '" + std::string(soundgen::kClipFolder) + name + "' has no recipe " +
                         file.string());
      }
    }
  }

  // Holds every encoded clip in memory until all have rendered. files[i] belongs to clips[i]: a
  // clip that fails to render adds no entry, but it does add an error, and the run then ends
  // before the two lists are used together.
  std::vector<std::vector<uint8_t>> files;
  for (const Clip& clip : clips) {
    soundgen::RenderResult rendered = soundgen::Render(clip.recipe);
    if (!rendered.error.empty()) {
      errors.push_back((std::filesystem::path(recipesDir) / (clip.name + ".json")).string() + ": " +
                       rendered.error);
      continue;
    }
    files.push_back(soundgen::EncodeWav(rendered.samples, soundgen::kSampleRate));
  }

  if (!errors.empty()) {
    for (const std::string& error : errors) std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    std::fprintf(stderr, "soundgen: %zu problem(s); no clip written\n", errors.size());
    return 1;
  }

  std::error_code error;
  // The return value is false for a folder that already exists, so only the error code tells a
  // failure.
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "soundgen: cannot create %s (%s)\n", outDir.c_str(), error.message().c_str());
    return 1;
  }
  for (size_t i = 0; i < clips.size(); ++i) {
    std::string problem =
        soundgen::WriteFileAtomically(std::filesystem::path(outDir) / (clips[i].name + ".wav"), files[i]);
    // Stops at the first failed write. Clips written before it stay in place, since each file is
    // replaced on its own.
    if (!problem.empty()) {
      std::fprintf(stderr, "soundgen: %s\n", problem.c_str());
      return 1;
    }
  }
  return 0;
}
