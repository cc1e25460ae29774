/*
 * Turns shader text into a linked OpenGL program in three steps: ComposeShader prepares each file
 * for the build's dialect and the given defines, Compile makes a shader object of each stage, and
 * Link joins the two and stores the result in program_. LoadFallback takes the same path from text
 * held here, so it needs no shader file. program_ is set only after linking succeeds, and uniform
 * lookups go through a cache that Link empties.
 */
#include "platform/render/GlProgram.h"

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/ShaderSource.h"

namespace engine {
namespace {

// Composed after the build's #version line.
constexpr const char* kFallbackVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_modelRow0;
layout(location = 3) in vec4 a_modelRow1;
layout(location = 4) in vec4 a_modelRow2;
uniform mat4 u_viewProjection;
void main() {
  vec4 p = vec4(a_position, 1.0);
  gl_Position = u_viewProjection * vec4(dot(a_modelRow0, p), dot(a_modelRow1, p), dot(a_modelRow2, p), 1.0);
}
)";
constexpr const char* kFallbackFragment = R"(precision mediump float;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Returns a shader object the caller must delete, or 0 once the driver's message is logged; file
// serves only as the name in that message.
GLuint Compile(GLenum stage, const std::string& source, const std::string& file) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and may be 0, so the string gets at least one
    // byte.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    Log::Errorf("shader {} does not compile: {}", file, log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Load(const std::string& vertexFile, const std::string& fragmentFile,
                     const std::vector<std::string>& defines) {
  name_ = vertexFile + "+" + fragmentFile;
  for (const auto& d : defines) name_ += " " + d;
  const auto reader = ContentShaderReader();
  const ComposedShader vs = ComposeShader(vertexFile, kBuildShaderDialect, defines, reader);
  const ComposedShader fs = ComposeShader(fragmentFile, kBuildShaderDialect, defines, reader);
  // Both sources are checked before Link, so no GL object exists yet when this returns.
  for (const ComposedShader* s : {&vs, &fs})
    if (s->source.empty()) {
      Log::Errorf("{}; drawing with the fallback material", s->error);
      return false;
    }
  return Link(vs.source, fs.source, vertexFile, fragmentFile);
}

bool GlProgram::LoadFallback() {
  name_ = "fallback";
  const std::string version = ShaderVersionLine(kBuildShaderDialect);
  return Link(version + kFallbackVertex, version + kFallbackFragment, "fallback.vert", "fallback.frag");
}

bool GlProgram::Link(const std::string& vertexSource, const std::string& fragmentSource,
                     const std::string& vertexName, const std::string& fragmentName) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, vertexName);
  // Skipped when the vertex stage failed; on either failure only vs can be left to delete.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, fragmentName) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; it goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log::Errorf("shaders {} and {} do not link: {}", vertexName, fragmentName, log.c_str());
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  // Locations belong to one linked program, so cached ones must not outlive a new link.
  uniforms_.clear();
  return true;
}

int GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  // The -1 of an absent uniform is cached too, so GL is asked once per name.
  const int location = program_ ? glGetUniformLocation(program_, name) : -1;
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
