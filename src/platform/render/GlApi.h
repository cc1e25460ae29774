#pragma once
// The OpenGL entry points: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL 2) in
// the page. The renderer uses only the calls both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <string>

namespace engine {
// WebGL names itself ("WebKit WebGL") as the renderer; the GPU behind it, as far as the browser tells
// (WEBGL_debug_renderer_info: "... SwiftShader ..." when it draws on the CPU), or "".
std::string WebGlGpuName();
}  // namespace engine
#else
#include <epoxy/gl.h>
#endif
