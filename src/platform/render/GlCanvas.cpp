#include "platform/render/GlCanvas.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/core/Utf8.h"

namespace engine {

GlRenderer::Canvas::Canvas(GlProgram& program, GlyphAtlas& atlas) : program_(program), atlas_(atlas) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  glGenTextures(1, &atlasTexture_);
}

GlRenderer::Canvas::~Canvas() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &atlasTexture_);
}

void GlRenderer::Canvas::Begin(int width, int height, std::uint32_t whiteTexture) {
  width_ = width;
  height_ = height;
  whiteTexture_ = whiteTexture;
  drawCalls_ = 0;
  vertices_.clear();
  texture_ = 0;
}

void GlRenderer::Canvas::UploadAtlas() {
  if (atlasVersion_ == atlas_.version()) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_.textureSize(), atlas_.textureSize(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, atlas_.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  atlasVersion_ = atlas_.version();
}

void GlRenderer::Canvas::Use(std::uint32_t texture) {
  if (texture != texture_) Flush();
  texture_ = texture;
}

void GlRenderer::Canvas::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                              const Color& c) {
  const Vertex a{x0, y0, u0, v0, {c.r, c.g, c.b, c.a}}, b{x1, y0, u1, v0, {c.r, c.g, c.b, c.a}},
      d{x1, y1, u1, v1, {c.r, c.g, c.b, c.a}}, e{x0, y1, u0, v1, {c.r, c.g, c.b, c.a}};
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void GlRenderer::Canvas::FillRect(float x, float y, float width, float height, const Color& color) {
  if (width <= 0 || height <= 0 || color.a <= 0) return;
  Use(atlasTexture_);
  const float solid = 0.5f / static_cast<float>(atlas_.textureSize());
  Quad(x, y, x + width, y + height, solid, solid, solid, solid, color);
}

void GlRenderer::Canvas::DrawText(float x, float y, std::string_view utf8, float pixelHeight,
                                  const Color& color) {
  if (!atlas_.available() || pixelHeight <= 0) return;
  Use(atlasTexture_);
  const float scale = pixelHeight / atlas_.lineHeight();
  const float baseline = y + atlas_.ascender() * scale;
  float pen = x;
  for (char32_t ch : DecodeUtf8(utf8)) {
    const AtlasGlyph& g = atlas_.Glyph(ch);
    if (g.width > 0) {
      const float x0 = pen + g.bearingX * scale, y0 = baseline - g.bearingY * scale;
      Quad(x0, y0, x0 + g.width * scale, y0 + g.height * scale, g.u0, g.v0, g.u1, g.v1, color);
    }
    pen += g.advance * scale;
  }
}

void GlRenderer::Canvas::DrawTexture(float x, float y, float width, float height, std::uint32_t nativeTexture,
                                     const Color& tint) {
  if (!nativeTexture) return;
  Use(nativeTexture);
  // Render textures keep OpenGL's bottom-up rows.
  Quad(x, y, x + width, y + height, 0, 1, 1, 0, tint);
}

void GlRenderer::Canvas::Flush() {
  if (vertices_.empty() || !program_.valid()) {
    vertices_.clear();
    return;
  }
  if (texture_ == atlasTexture_) UploadAtlas();
  glUseProgram(program_.id());
  if (int l = program_.Uniform("u_screenSize"); l >= 0)
    glUniform2f(l, static_cast<float>(width_), static_cast<float>(height_));
  if (int l = program_.Uniform("u_texture"); l >= 0) glUniform1i(l, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : whiteTexture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  vertices_.clear();
}

int GlRenderer::Canvas::End() {
  Flush();
  return drawCalls_;
}

}  // namespace engine
