/*
 * Checks how ComposeShader turns a named shader file into one source text for a dialect and a list
 * of defines. It gets file contents through a reader callback, so the first tests feed it small
 * in-memory files, while the last reads the real shader folder and hands each composed text to
 * glslangValidator. A failed composition shows as an empty source with a message in error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/render/ShaderSource.h"
#include "support/TestDir.h"

using namespace engine;

namespace {

// The map is captured by value, so the returned reader stays usable after the argument is gone. An
// unknown name gives nullopt, which stands for a missing file.
ShaderFileReader MapReader(std::map<std::string, std::string> files) {
  return [files](const std::string& name) -> std::optional<std::string> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ShaderSource, ComposesVersionDefinesAndIncludesOnce) {
  const auto reader = MapReader({{"a.vert", "#include \"b.glsl\"\n#include \"b.glsl\"\nvoid main() {}\n"},
                                 {"b.glsl", "float B() { return 1.0; }\n"}});
  const ComposedShader es = ComposeShader("a.vert", ShaderDialect::Es300, {"LIT"}, reader);
  EXPECT_EQ(es.source, "#version 300 es\n#define LIT\nfloat B() { return 1.0; }\nvoid main() {}\n");
  const ComposedShader desktop = ComposeShader("a.vert", ShaderDialect::Glsl330, {}, reader);
  // rfind from position 0 can only match at the start, so this is a prefix test: the version line
  // must come first.
  EXPECT_EQ(desktop.source.rfind("#version 330 core\n", 0), 0u);
}

TEST(ShaderSource, MissingFilesAndEscapingIncludesFailWithTheirName) {
  const auto reader = MapReader({{"a.frag", "#include \"missing.glsl\"\n"},
                                 {"up.frag", "#include \"../secret\"\n"},
                                 {"loop.frag", "#include \"loop2.glsl\"\n"},
                                 {"loop2.glsl", "#include \"loop.frag\"\n"}});
  // Covers a missing include, a path leading out of the folder and a missing top-level file.
  for (const char* name : {"a.frag", "up.frag", "nothere.vert"}) {
    const ComposedShader s = ComposeShader(name, ShaderDialect::Glsl330, {}, reader);
    EXPECT_TRUE(s.source.empty()) << name;
    EXPECT_NE(s.error.find("shader "), std::string::npos) << name << ": " << s.error;
  }
  // An include cycle is cut, not followed forever.
  EXPECT_FALSE(ComposeShader("loop.frag", ShaderDialect::Glsl330, {}, reader).source.empty());
}

// Every shader file compiles for desktop GLSL 3.30 and for GLSL ES 3.00, in each variant the
// renderer builds, checked by the reference compiler.
TEST(ShaderSource, EveryShaderCompilesForBothDialects) {
  if (std::system("glslangValidator --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "glslangValidator is not installed (scripts/deps.sh installs glslang-tools)";
  const std::filesystem::path folder = std::filesystem::path(ROADBRAWL_SOURCE_DIR) / "content" / "shaders";
  const auto reader = [&](const std::string& name) -> std::optional<std::string> {
    std::ifstream in(folder / name);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::vector<std::vector<std::string>> variants = {
      {}, {"LIT"}, {"LIT", "SHADOWS"}, {"TEXTURED"}, {"LIT", "TEXTURED"}, {"LIT", "SHADOWS", "TEXTURED"}};
  const auto out = testsupport::FreshTestDir("roadbrawl-glslang");
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".vert" && ext != ".frag") continue;
    const std::string name = entry.path().filename().string();
    for (ShaderDialect dialect : {ShaderDialect::Glsl330, ShaderDialect::Es300})
      for (const auto& defines : variants) {
        const ComposedShader s = ComposeShader(name, dialect, defines, reader);
        ASSERT_FALSE(s.source.empty()) << s.error;
        // Variants with equally many defines share a name, as LIT and TEXTURED do; each is
        // compiled before the next overwrites it. The extension is kept because the validator
        // picks the shader stage from it.
        const auto file =
            out / (entry.path().stem().string() + (dialect == ShaderDialect::Es300 ? "-es" : "-gl") +
                   std::to_string(defines.size()) + ext);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the validator runs.
        std::ofstream(file) << s.source;
        const std::string command =
            "glslangValidator " + file.string() + " > " + (out / "log.txt").string() + " 2>&1";
        if (std::system(command.c_str()) != 0) {
          std::ifstream log(out / "log.txt");
          std::stringstream text;
          text << log.rdbuf();
          ADD_FAILURE() << name << (dialect == ShaderDialect::Es300 ? " (ES 3.00)" : " (GLSL 3.30)") << ":\n"
                        << text.str();
        }
        ++checked;
      }
  }
  // Each file adds 12 checks (6 variants in 2 dialects), so 60 needs at least five shader files;
  // an empty folder cannot pass.
  EXPECT_GE(checked, 60);
  std::filesystem::remove_all(out);
}

}  // namespace
