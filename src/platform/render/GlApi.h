#pragma once
// The OpenGL entry points: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL 2) in
// the page. The renderer uses the calls both have; the one it needs that ES spells differently is
// mapped here.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <string>

// ES selects draw buffers only as a list.
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }

namespace engine {
// WebGL names itself ("WebKit WebGL") as the renderer; the GPU behind it, as far as the browser tells
// (WEBGL_debug_renderer_info: "... SwiftShader ..." when it draws on the CPU), or "".
std::string WebGlGpuName();
}  // namespace engine
#else
#include <epoxy/gl.h>
#endif
