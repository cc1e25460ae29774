/*
 * Asks the browser through inline JavaScript for the unmasked WebGL renderer name; the result is
 * empty without a context or the extension.
 */
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

#include "platform/render/GlApi.h"

namespace engine {

std::string WebGlGpuName() {
  // GLctx is the context Emscripten's GL layer has made current.
  char* name = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT({
    var info = GLctx && GLctx.getExtension('WEBGL_debug_renderer_info');
    var text = info ? String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) || "") : "";
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  })));
  std::string result = name ? name : "";
  // The script allocated this buffer with _malloc, so it is released here.
  std::free(name);
  return result;
}

}  // namespace engine
