#pragma once
// A real OpenGL 3.3 context for the render tests: one SDL window for the whole test program (under
// Xvfb with Mesa's software rasteriser in CI), the renderer installed as the render backend, and a
// helper that runs one frame and reads the picture back. Without a display the tests skip.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIStage.h"

namespace gltest {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;

struct Context {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool tried = false;

  static Context& Get() {
    static Context c;
    if (!c.tried) c.Open();
    return c;
  }
  bool ok() const { return gl != nullptr; }

 private:
  void Open() {
    tried = true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("render test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (window) gl = SDL_GL_CreateContext(window);
    if (gl && epoxy_gl_version() < 33) gl = nullptr;
  }
};

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Context::Get().ok()) GTEST_SKIP() << "no display with OpenGL 3.3";
    engine::PreferenceStore::Instance().OpenInMemory();
    engine::Engine::Reset();
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    engine::RenderSettings::Reset();
    engine::Shader::ResetGlobals();
    engine::ui::UIStage::ResetForTests();
    engine::ui::UIStage::Instance().SetScreenSize(kWidth, kHeight);
    engine::GraphicsQuality::Set(engine::GraphicsQualityLevel::Low);
    renderer = std::make_unique<engine::GlRenderer>();
    engine::RenderBackend::SetActive(renderer.get());
  }
  void TearDown() override {
    engine::RenderBackend::SetActive(nullptr);
    engine::Engine::Reset();
    renderer.reset();
    engine::RenderSettings::Reset();
    engine::Shader::ResetGlobals();
  }

  // Runs one frame (every camera draws) and reads the picture back.
  void Frame() {
    renderer->BeginFrame(kWidth, kHeight);
    engine::Engine::RunFrame(1.0f / 60.0f);
    renderer->EndFrame({});
    pixels = renderer->ReadPixels();
  }
  // x from the left, y from the bottom, as screen points are.
  engine::Color Pixel(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
    return engine::Color::FromBytes(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
  }
  static bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
  }

  std::unique_ptr<engine::GlRenderer> renderer;
  std::vector<std::uint8_t> pixels;
};

}  // namespace gltest
