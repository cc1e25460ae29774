/*
 * Draws 2D lists of textured triangles with one program and one pair of buffers, refilled for each
 * list. A frame is Begin, then Draw, FillRect and DrawText as needed, then End. Draw reaches GL at
 * once, while FillRect and DrawText only collect quads in overlay_, which End draws; they
 * therefore lie on top of every list drawn in the frame. The GL context must be current from
 * construction to destruction.
 */
#include "platform/render/GlCanvas.h"

#include <cmath>
#include <cstddef>

#include "platform/core/Utf8.h"
#include "platform/render/GlApi.h"

namespace engine {

GlRenderer::Canvas::Canvas(GlProgram& program, GlyphAtlas& atlas, TextureLookup textureForPath)
    : program_(program), atlas_(atlas), textureForPath_(std::move(textureForPath)) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records this index buffer and, through the attribute pointers, the vertex
  // buffer, so both must be bound while it is. Draw relies on it for the index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // Colours are stored as bytes and normalized, so 255 reaches the shader as 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, gray)));
  glBindVertexArray(0);
  glGenTextures(1, &atlasTexture_);
}

GlRenderer::Canvas::~Canvas() {
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &atlasTexture_);
}

void GlRenderer::Canvas::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  drawCalls_ = 0;
  overlay_.Clear();
}

// The first call sends the whole atlas and sets up the texture; later calls send only the rows
// changed since. The texture is left bound.
std::uint32_t GlRenderer::Canvas::AtlasTexture() {
  const int size = atlas_.textureSize();
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  int first = 0, end = 0;
  atlas_.TakeDirtyRows(first, end);
  if (!atlasAllocated_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasAllocated_ = true;
  } else if (end > first) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are sent at full width, four bytes to a pixel: for rows 10 to 14 of an atlas 1024 wide
    // the data starts at byte 40960 and covers 4 rows.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size, end - first, GL_RGBA, GL_UNSIGNED_BYTE,
                    atlas_.pixels().data() + static_cast<size_t>(first) * size * 4);
  }
  return atlasTexture_;
}

std::uint32_t GlRenderer::Canvas::Resolve(const UiTexture& texture) {
  switch (texture.kind) {
    case UiTexture::Kind::Glyphs:
      // Uploading here, just before the draw, brings in glyphs that were added while the list was
      // being collected.
      return AtlasTexture();
    case UiTexture::Kind::Resource:
      return textureForPath_(UiTexturePaths::Path(texture.id));
    case UiTexture::Kind::Native:
      return texture.id;
  }
  return 0;
}

void GlRenderer::Canvas::Draw(const UiDrawList& list) {
  if (list.commands().empty() || !program_.valid()) return;
  glUseProgram(program_.id());
  if (int l = program_.Uniform("u_screenSize"); l >= 0)
    glUniform2f(l, static_cast<float>(width_), static_cast<float>(height_));
  if (int l = program_.Uniform("u_texture"); l >= 0) glUniform1i(l, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The whole list is uploaded once, and each command then draws its own range of the indices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)), list.indices().data(),
               GL_STREAM_DRAW);
  // Follows whether the scissor test is on, so that it is switched only on a change. It is taken
  // to be off on entry and is off again at the end.
  bool scissor = false;
  for (const UiDrawCommand& command : list.commands()) {
    if (command.indexCount == 0) continue;
    // Clips count y from the top: on a canvas 600 high, a clip at y 100 with height 50 starts at
    // GL row 450.
    if (command.clip.enabled) {
      if (command.clip.width <= 0 || command.clip.height <= 0) continue;
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      // GL counts scissor rows from the bottom.
      glScissor(command.clip.x, height_ - command.clip.y - command.clip.height, command.clip.width,
                command.clip.height);
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    glBindTexture(GL_TEXTURE_2D, Resolve(command.texture));
    // With an index buffer bound, the last argument is an offset in bytes: first index 6 becomes
    // 24.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(command.firstIndex) * sizeof(std::uint32_t)));
    ++drawCalls_;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::Canvas::FillRect(float x, float y, float width, float height, const Color& color) {
  if (width <= 0 || height <= 0 || color.a <= 0) return;
  // All corners use the same atlas coordinate, so the fill takes its colour from one solid spot
  // and shares the glyphs' texture.
  const float s = atlas_.solidTexel();
  overlay_.Quad({x, x + width, x + width, x}, {y, y, y + height, y + height}, s, s, s, s, PackUiColor(color));
}

void GlRenderer::Canvas::DrawText(float x, float y, std::string_view utf8, float pixelHeight,
                                  const Color& color) {
  const ui::FontFaces* faces = atlas_.faces();
  if (!faces || pixelHeight <= 0) return;
  // pixelHeight is the height of a whole line and y its top. A height of 24 with a line of 1.2 em
  // gives a size of 20, and an ascender of 0.9 em then puts the baseline 18 below y.
  const float size = pixelHeight / faces->lineHeightEm();
  const float baseline = std::round(y + faces->ascenderEm() * size);
  // Glyphs with colours of their own are drawn with white, so that they keep them and take only
  // the text's alpha.
  const UiColor packed = PackUiColor(color), white = PackUiColor(Color(1, 1, 1, color.a));
  float pen = x;
  char32_t previous = 0;
  for (char32_t ch : DecodeUtf8(utf8)) {
    // The advance after the previous character includes their kerning; the glyph starts where the
    // advance of this character alone would end.
    pen += faces->AdvanceEm(previous, ch) * size;
    // With an advance of 10 and a kerning of -1, a pen at 50 moves to 59 and the glyph starts at
    // 49.
    const float origin = pen - faces->AdvanceEm(0, ch) * size;
    const AtlasGlyph& g = atlas_.Glyph(faces->Find(ch), size);
    if (g.width > 0) {
      // Origin and baseline are rounded to whole pixels, so the glyph images are not shifted by a
      // fraction. y runs downwards here, hence the minus for the bearing.
      const float x0 = std::round(origin) + g.bearingX, y0 = baseline - g.bearingY;
      overlay_.Quad({x0, x0 + g.width, x0 + g.width, x0}, {y0, y0, y0 + g.height, y0 + g.height}, g.u0, g.v0,
                    g.u1, g.v1, g.color ? white : packed);
    }
    previous = ch;
  }
}

// The overlay is drawn before the count is read, so the result includes it. It is emptied by the
// next Begin, not here.
int GlRenderer::Canvas::End() {
  Draw(overlay_);
  return drawCalls_;
}

}  // namespace engine
