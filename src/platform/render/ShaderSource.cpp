/*
 * Builds the text of one shader in memory. ComposeShader has Expand copy the named file line by
 * line into a body, replacing each #include by the expanded file, and then puts the version line
 * and the defines in front. Files come through the reader function passed in, so any source of
 * text will do. The first error stops the whole expansion and is handed up unchanged.
 */
#include "platform/render/ShaderSource.h"

#include <set>
#include <sstream>

#include "platform/res/Resources.h"

namespace engine {
namespace {

constexpr int kMaxIncludeDepth = 8;

bool Expand(const std::string& name, const ShaderFileReader& readFile, std::set<std::string>& included,
            std::string& out, std::string& error, int depth) {
  // The requested file is depth 0, so includes may nest eight levels below it and a ninth fails.
  if (depth > kMaxIncludeDepth) {
    error = "shader " + name + ": includes nest too deep";
    return false;
  }
  std::optional<std::string> text = readFile(name);
  if (!text) {
    error = "shader " + name + ": cannot be read";
    return false;
  }
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 8, "#include") == 0) {
      const auto open = line.find('"', start);
      // A missing opening quote carries over as npos, so the one test below catches both quotes.
      // For `#include "fog.glsl"` open is 9 and close is 18, which leaves the 8 characters between
      // them.
      const auto close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) {
        error = "shader " + name + ": bad #include line: " + line;
        return false;
      }
      const std::string child = line.substr(open + 1, close - open - 1);
      if (child.find("..") != std::string::npos || child.find('/') != std::string::npos) {
        error = "shader " + name + ": #include names a file outside the shader folder: " + child;
        return false;
      }
      // insert reports false for a name seen before; that include is dropped, which also ends
      // include cycles.
      if (included.insert(child).second && !Expand(child, readFile, included, out, error, depth + 1))
        return false;
      continue;
    }
    out += line;
    out += '\n';
  }
  return true;
}

}  // namespace

const char* ShaderVersionLine(ShaderDialect dialect) {
  return dialect == ShaderDialect::Es300 ? "#version 300 es\n" : "#version 330 core\n";
}

ComposedShader ComposeShader(const std::string& name, ShaderDialect dialect,
                             const std::vector<std::string>& defines, const ShaderFileReader& readFile) {
  ComposedShader result;
  std::string body;
  std::set<std::string> included;
  // A failure leaves the source empty, even when part of the body was already expanded.
  if (!Expand(name, readFile, included, body, result.error, 0)) return result;
  // GLSL wants #version before everything else, and the defines must precede the body for its #if
  // lines to see them.
  result.source = ShaderVersionLine(dialect);
  for (const std::string& d : defines) result.source += "#define " + d + "\n";
  result.source += body;
  return result;
}

ShaderFileReader ContentShaderReader() {
  return [](const std::string& name) -> std::optional<std::string> {
    return Resources::LoadText("shaders/" + name);
  };
}

}  // namespace engine
