#pragma once
// Shader files as the renderer compiles them. The files under content/shaders/ carry no #version
// line: composing one adds the dialect's version, the requested #defines, and the text of every
// `#include "name"` (once each, from the same folder), so one file serves desktop OpenGL 3.3 and
// OpenGL ES 3.0.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ShaderDialect { Glsl330, Es300 };
// What this build's OpenGL compiles: ES 3.00 in the page (WebGL 2), 3.30 core on the desktop.
#ifdef __EMSCRIPTEN__
inline constexpr ShaderDialect kBuildShaderDialect = ShaderDialect::Es300;
#else
inline constexpr ShaderDialect kBuildShaderDialect = ShaderDialect::Glsl330;
#endif
// The dialect's first line, "#version ...\n".
const char* ShaderVersionLine(ShaderDialect dialect);

struct ComposedShader {
  std::string source;  // empty on failure
  std::string error;   // names the file that could not be read
};

// `readFile(name)` returns a file of the shader folder, or nullopt when it cannot be read.
using ShaderFileReader = std::function<std::optional<std::string>(const std::string& name)>;

ComposedShader ComposeShader(const std::string& name, ShaderDialect dialect,
                             const std::vector<std::string>& defines, const ShaderFileReader& readFile);

// Reads "<content>/shaders/<name>".
ShaderFileReader ContentShaderReader();

}  // namespace engine
