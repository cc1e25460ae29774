#pragma once
// The UI pass: draws the UI stage over the scene each frame. It walks the tree back to front with
// each object's transform (position, pivot, scale, rotation; a list's scroll), alpha and grayed
// state, and builds one draw list: graphs as anti-aliased shapes, images and icons from their
// sprites with tint and fill, texts from the shared glyph atlas, loaders' content and textures
// (external pictures, cameras' render textures), clipping components and lists as scissor
// rectangles. A pressed button is drawn at 0.92 of its size about its centre with its face in its
// edge colour. Objects marked "ImageAlwaysOnTop" are drawn after everything else.
//
// Per frame nothing is allocated once the buffers have grown, and a text that did not change is not
// laid out or rasterised again (TextGeometry).
#include <cstdint>
#include <vector>

#include "platform/render/UiDrawList.h"
#include "platform/render/UiPass.h"
#include "platform/ui/draw/Affine2D.h"
#include "platform/ui/draw/ImageGeometry.h"
#include "platform/ui/draw/ShapeGeometry.h"
#include "platform/ui/draw/TextGeometry.h"

namespace engine::ui {

class UIObject;
class UIComponent;
class UIGraph;
class UIImage;
class UILoader;

class UIRenderPass final : public UiPass {
 public:
  // The shader name of objects drawn above everything (the unsafe-area bars).
  static constexpr const char* kAlwaysOnTopShader = "ImageAlwaysOnTop";
  // How much a pressed button shrinks about its centre.
  static constexpr float kPressedScale = 0.92f;

  void Draw(UiCanvas& canvas) override;
  // Builds the frame's list of the stage without drawing it (tests, benchmarks).
  const UiDrawList& Build(GlyphAtlas& atlas, Vector2 screenSize);
  const UiDrawList& list() const { return list_; }
  const TextGeometry& texts() const { return texts_; }

 private:
  struct State {
    Affine2D toPixels;
    float alpha = 1;
    bool gray = false;
    bool pressed = false;  // inside a pressed button
  };
  struct Deferred {
    const UIObject* object;
    State parent;
  };
  void Visit(const UIObject& object, const State& parent, bool deferOnTop);
  void DrawGraph(const UIGraph& graph, const State& s);
  void DrawShape(const UIGraph& graph, float x0, float y0, float x1, float y1, const State& s, Color fill);
  void DrawImage(const UIImage& image, const State& s);
  void DrawLoaderTexture(const UILoader& loader, const State& s);
  bool OffScreen(const UIObject& object, const Affine2D& m) const;

  UiDrawList list_;
  ShapeGeometry shapes_;
  ImageGeometry images_;
  TextGeometry texts_;
  std::vector<Vector2> outline_;
  std::vector<Deferred> onTop_;
  GlyphAtlas* atlas_ = nullptr;
  float stageScale_ = 1;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::ui
