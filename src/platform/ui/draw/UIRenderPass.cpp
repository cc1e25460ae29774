/*
 * Builds the UI draw list by a recursive walk from the stage's root, in which each object derives
 * its State (transform, alpha, grayed, pressed) from its parent's. Build first resets the list and
 * sets the atlas and stage scale that the drawing methods read as members. Visit then skips what
 * cannot show, dispatches on the object's kind and brackets the children of a clipping component
 * with a pushed and popped clip. Objects set aside in onTop_ are visited after the tree, with the
 * state their parent had.
 */
#include "platform/ui/draw/UIRenderPass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlyphAtlas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILoader.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/draw/UISprites.h"

namespace engine::ui {
namespace {

// Text caches of objects not drawn for this many frames are dropped (checked as often).
constexpr std::uint64_t kTextCacheAge = 120;

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

struct Box {
  float x0, y0, x1, y1;
};

// Checks all four mapped corners, since turning or mirroring can put an extreme at any of them.
Box PixelBox(const Affine2D& m, float x0, float y0, float x1, float y1) {
  const Vector2 p[4] = {m.Apply(x0, y0), m.Apply(x1, y0), m.Apply(x1, y1), m.Apply(x0, y1)};
  Box b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (const Vector2& q : p) {
    b.x0 = std::min(b.x0, q.x), b.y0 = std::min(b.y0, q.y);
    b.x1 = std::max(b.x1, q.x), b.y1 = std::max(b.y1, q.y);
  }
  return b;
}

}  // namespace

void UIRenderPass::Draw(UiCanvas& canvas) { canvas.Draw(Build(canvas.glyphs(), canvas.size())); }

// Returns the member list itself, so the result holds only until the next Build.
const UiDrawList& UIRenderPass::Build(GlyphAtlas& atlas, Vector2 screenSize) {
  ++frame_;
  atlas_ = &atlas;
  list_.Clear();
  onTop_.clear();
  shapes_.SetSolidTexel(atlas.solidTexel());
  UIStage& stage = UIStage::Instance();
  stageScale_ = stage.contentScale();
  // Nothing is drawn outside the window.
  list_.PushClip(0, 0, screenSize.x, screenSize.y);
  State root;
  // Scales first, then moves by the origin in pixels: with scale 2 and origin x 10, stage x 5
  // lands at 20.
  root.toPixels = Affine2D::Translate(stage.origin().x, stage.origin().y) *
                  Affine2D::Scale(stage.contentScale(), stage.contentScale());
  Visit(stage.root(), root, true);
  // Deferred objects may defer nothing further; the vector does not grow while it is walked.
  for (size_t i = 0; i < onTop_.size(); ++i) Visit(*onTop_[i].object, onTop_[i].parent, false);
  list_.PopClip();
  if (frame_ % kTextCacheAge == 0) texts_.Sweep(frame_, kTextCacheAge);
  return list_;
}

bool UIRenderPass::OffScreen(const UIObject& o, const Affine2D& m) const {
  const Box b = PixelBox(m, 0, 0, o.width(), o.height());
  return list_.ClippedAway(b.x0, b.y0, b.x1, b.y1);
}

void UIRenderPass::Visit(const UIObject& o, const State& parent, bool deferOnTop) {
  if (!o.visible() || !o.active() || o.IsDisposed()) return;
  // The parent's state is stored before this object's own transform and alpha go in, because the
  // second visit applies them. By then the ancestors' clips are popped, so only the window's clip
  // remains.
  if (deferOnTop && !o.shader().empty() && o.shader() == kAlwaysOnTopShader) {
    onTop_.push_back({&o, parent});
    return;
  }
  State s = parent;
  s.alpha *= o.alpha();
  // Alpha multiplies down the tree, so the children are skipped with the object.
  if (s.alpha <= 0.002f) return;
  s.gray = parent.gray || o.grayed();
  const float w = o.width(), h = o.height(), px = o.pivotX() * w, py = o.pivotY() * h;
  // Applied from right to left: pivot to zero, scale, turn, move into place. A 100 wide object at
  // x 20 with pivot 0.5 and scale 2 has its left edge go from 0 to -50, -100 and then -30, its
  // right edge to 170, so x is the corner before scaling.
  Affine2D local = Affine2D::Translate(o.x() + px, o.y() + py);
  if (o.rotation() != 0.0f) local = local * Affine2D::Rotate(o.rotation());
  if (o.scaleX() != 1.0f || o.scaleY() != 1.0f) local = local * Affine2D::Scale(o.scaleX(), o.scaleY());
  local = local * Affine2D::Translate(-px, -py);
  s.toPixels = parent.toPixels * local;
  if (o.kind() == ObjectKind::Button)
    if (const auto* button = dynamic_cast<const UIButton*>(&o); button && button->pressed()) {
      // Shrinks about the box's centre, whatever the pivot: at width 100 the left edge moves to 4.
      // The children inherit both the smaller transform and the flag, which DrawGraph reads.
      s.toPixels = s.toPixels * Affine2D::Translate(w * 0.5f, h * 0.5f) *
                   Affine2D::Scale(kPressedScale, kPressedScale) * Affine2D::Translate(-w * 0.5f, -h * 0.5f);
      s.pressed = true;
    }

  switch (o.kind()) {
    case ObjectKind::Graph:
      if (const auto* graph = dynamic_cast<const UIGraph*>(&o); graph && !OffScreen(o, s.toPixels))
        DrawGraph(*graph, s);
      return;
    case ObjectKind::Image:
      if (const auto* image = dynamic_cast<const UIImage*>(&o); image && !OffScreen(o, s.toPixels))
        DrawImage(*image, s);
      return;
    case ObjectKind::Text:
      if (const auto* text = dynamic_cast<const UITextField*>(&o)) {
        // Text may run past its box; the box grows by the overflow before it is culled.
        const float dx = std::max(0.0f, text->textWidth() - w), dy = std::max(0.0f, text->textHeight() - h);
        // Grown on both sides because alignment decides where the overflow goes: 140 units of text
        // in a 100 wide box are tested from -40 to 140.
        const Box b = PixelBox(s.toPixels, -dx, -dy, w + dx, h + dy);
        if (!list_.ClippedAway(b.x0, b.y0, b.x1, b.y1))
          texts_.Draw(*text, s.toPixels, stageScale_, s.alpha, s.gray, *atlas_, list_, frame_);
      }
      return;
    default:
      break;
  }
  const auto* component = dynamic_cast<const UIComponent*>(&o);
  if (!component) return;
  // Drawn before the children, so they lie over the picture, and before the component's own clip
  // is pushed, so that clip does not cut it.
  if (o.kind() == ObjectKind::Loader)
    if (const auto* loader = dynamic_cast<const UILoader*>(&o)) DrawLoaderTexture(*loader, s);
  const bool clip = component->clipChildren();
  if (clip) {
    const Box b = PixelBox(s.toPixels, 0, 0, w, h);
    // Returns before PushClip, so pushes and pops stay paired. Children go too, even those marked
    // to be drawn on top.
    if (list_.ClippedAway(b.x0, b.y0, b.x1, b.y1)) return;
    // A turned component clips to its bounding box: scissor rectangles stay upright.
    list_.PushClip(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  }
  // The content offset moves only the children; the clip box was taken without it, so a list's
  // window stays put while its content scrolls.
  State inside = s;
  const Vector2 offset = component->contentOffset();
  if (offset.x != 0.0f || offset.y != 0.0f)
    inside.toPixels = s.toPixels * Affine2D::Translate(offset.x, offset.y);
  for (const auto& child : component->children()) Visit(*child, inside, deferOnTop);
  if (clip) list_.PopClip();
}

void UIRenderPass::DrawGraph(const UIGraph& g, const State& s) {
  if (!g.hasShape()) return;
  const float w = g.width(), h = g.height(), edge = g.edgeSize();
  // With height 40 and edge 6 the face covers 0 to 34 and the lowest 6 units show the edge. An
  // edge as tall as the shape is ignored.
  if (edge > 0 && edge < h) {
    // The edge is the whole shape in its colour; the face covers all of it but the bottom band.
    DrawShape(g, 0, 0, w, h, s, g.edgeColor());
    DrawShape(g, 0, 0, w, h - edge, s, s.pressed ? g.edgeColor() : g.fillColor());
    return;
  }
  DrawShape(g, 0, 0, w, h, s, g.fillColor());
}

void UIRenderPass::DrawShape(const UIGraph& g, float x0, float y0, float x1, float y1, const State& s,
                             Color fill) {
  // Pixels per unit at this object: it sets how finely curves are cut and turns line widths into
  // pixels for Inset and Stroke.
  const float k = s.toPixels.UniformScale();
  const Color lineColor = Faded(g.lineColor(), s.alpha), fillColor = Faded(fill, s.alpha);
  // The outline lies inside the shape: its middle runs half a line in from the edge.
  const float line = lineColor.a > 0 ? std::min(g.lineSize(), std::min(x1 - x0, y1 - y0) * 0.5f) : 0.0f;
  // The line is capped at half the shorter side, so the inset outline cannot turn inside out: a 10
  // by 4 shape with line size 6 gets a line of 2 and an outline of 8 by 2.
  const float half = line * 0.5f;
  list_.SetTexture({});
  switch (g.shape()) {
    case GraphShape::Rect: {
      std::array<float, 4> radii = g.cornerRadius();
      // The radius shrinks with the outline, so the stroke's outer edge keeps the one asked for:
      // radius 8 with a line of 2 runs its middle at 7 and its outside at 8.
      for (float& r : radii) r = std::max(0.0f, r - half);
      ShapeGeometry::RoundedRect(x0 + half, y0 + half, x1 - half, y1 - half, radii, k, outline_);
      shapes_.ToPixels(outline_, s.toPixels);
      break;
    }
    case GraphShape::Ellipse:
      ShapeGeometry::Ellipse(x0 + half, y0 + half, x1 - half, y1 - half, k, outline_);
      shapes_.ToPixels(outline_, s.toPixels);
      break;
    case GraphShape::Polygon: {
      if (g.points().size() < 3) return;
      Vector2 source = g.sourceSize();
      // Points are stretched from the source size to the given box. Without a source size the
      // graph's own is used; a face 34 high in a graph 40 high then squeezes y by 0.85.
      if (source.x <= 0 || source.y <= 0) source = g.size();
      const float sx = source.x > 0 ? (x1 - x0) / source.x : 1, sy = source.y > 0 ? (y1 - y0) / source.y : 1;
      outline_.clear();
      for (const Vector2& p : g.points()) outline_.push_back({x0 + p.x * sx, y0 + p.y * sy});
      shapes_.ToPixels(outline_, s.toPixels);
      // The other shapes were already built half a line smaller; a polygon has to be moved inwards
      // point by point, after mapping and therefore in pixels.
      if (line > 0) shapes_.Inset(half * k);
      break;
    }
  }
  // Under a line the fill ends at the line's middle, where the stroke drawn next covers its edge,
  // so it needs softening only when there is no line.
  if (fillColor.a > 0) shapes_.Fill(list_, PackUiColor(fillColor), s.gray, line <= 0);
  if (line > 0) shapes_.Stroke(list_, line * k, PackUiColor(lineColor), s.gray);
}

void UIRenderPass::DrawImage(const UIImage& image, const State& s) {
  const float w = image.width(), h = image.height();
  const SpriteFrame* frame = nullptr;
  if (!image.texture().empty()) {
    UISprites& sprites = UISprites::Instance();
    frame = sprites.Find(image.texture());
    // Sprites drawn bigger than they were made use their 2x picture.
    if (frame && frame->width > 0) {
      // Screen pixels per sprite pixel, judged by width: a 64 wide sprite drawn 50 units wide at
      // scale 2 gives 100 / 64 = 1.56, above the limit, so it is looked up again with that
      // density.
      const float density = s.toPixels.UniformScale() * w / frame->width;
      if (density > 1.25f) frame = sprites.Find(image.texture(), density);
    }
  }
  const ImageFill fill{image.fillMethod(), image.fillAmount(), image.fillOrigin(), image.fillClockwise()};
  // An image without a texture, or whose sprite is not found, has no frame and is still drawn,
  // using the atlas's solid texel.
  list_.SetTexture(frame ? frame->texture : UiTexture{});
  images_.Draw(w, h, frame, atlas_->solidTexel(), fill, image.scale9Grid() ? &*image.scale9Grid() : nullptr,
               s.toPixels, PackUiColor(Faded(image.color(), s.alpha)), s.gray, list_);
  // Restores the default texture, which the text drawing relies on because it sets none itself.
  list_.SetTexture({});
}

void UIRenderPass::DrawLoaderTexture(const UILoader& loader, const State& s) {
  // Must outlive the branch below, since frame may point at it until the draw call.
  SpriteFrame native;
  const SpriteFrame* frame = nullptr;
  // A render texture takes precedence over a path: while it has no native texture nothing is
  // drawn, even if a path is set.
  if (const RenderTextureRef& target = loader.renderTexture()) {
    if (!target->nativeTexture()) return;  // not drawn into yet
    native.texture = {UiTexture::Kind::Native, target->nativeTexture()};
    native.width = static_cast<float>(target->width());
    native.height = static_cast<float>(target->height());
    frame = &native;
  } else if (!loader.texturePath().empty()) {
    frame = UISprites::Instance().Find(loader.texturePath());
  }
  if (!frame) return;
  // Placed as the loader places an image: stretched, fitted keeping its aspect, or at its size.
  Vector2 source = loader.textureSize();
  if (source.x <= 0 || source.y <= 0) source = {frame->width, frame->height};
  // Scale below divides by both sides, so an empty source stops here.
  if (source.x <= 0 || source.y <= 0) return;
  const LoaderFillType fillType = loader.fill().value_or(LoaderFillType::ScaleFree);
  float w = source.x, h = source.y;
  if (fillType == LoaderFillType::ScaleFree) {
    w = loader.width(), h = loader.height();
  } else if (fillType == LoaderFillType::Scale) {
    // The smaller ratio keeps the whole picture inside: 200 by 100 in a loader of 100 by 100 gives
    // 0.5, so 100 by 50, and Middle then places it at y 25.
    const float k = std::min(loader.width() / source.x, loader.height() / source.y);
    w = source.x * k, h = source.y * k;
  }
  // A picture kept at its size may be larger than the loader; the offset is then negative for
  // Center and Right.
  const float x = loader.align() == AlignType::Left     ? 0
                  : loader.align() == AlignType::Center ? (loader.width() - w) * 0.5f
                                                        : loader.width() - w;
  const float y = loader.verticalAlign() == VertAlignType::Top      ? 0
                  : loader.verticalAlign() == VertAlignType::Middle ? (loader.height() - h) * 0.5f
                                                                    : loader.height() - h;
  list_.SetTexture(frame->texture);
  // White with only the inherited alpha, so the picture keeps its own colours.
  images_.Draw(w, h, frame, 0, ImageFill{}, nullptr, s.toPixels * Affine2D::Translate(x, y),
               PackUiColor(Color(1, 1, 1, s.alpha)), s.gray, list_);
  list_.SetTexture({});
}

}  // namespace engine::ui
