#pragma once
// One linked OpenGL program built from two shader files of content/shaders/ and a set of #defines,
// with its uniform locations looked up once per name. A file that is missing or does not compile
// is logged with the file name and the compiler's message, and the program comes out invalid; the
// renderer then draws with the built-in fallback (magenta) instead.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Loads, composes, compiles and links; false (logged) on failure.
  bool Load(const std::string& vertexFile, const std::string& fragmentFile,
            const std::vector<std::string>& defines);
  // The built-in program every failed mesh program falls back to: plain magenta, same vertex inputs.
  bool LoadFallback();

  bool valid() const { return program_ != 0; }
  std::uint32_t id() const { return program_; }
  const std::string& name() const { return name_; }
  // -1 when the program has no such uniform.
  int Uniform(const char* name);

 private:
  bool Link(const std::string& vertexSource, const std::string& fragmentSource, const std::string& vertexName,
            const std::string& fragmentName);
  std::uint32_t program_ = 0;
  std::string name_;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
