/*
 * Walks the stage's object tree depth first and turns it into rectangles and text on the canvas.
 * Draw starts at the root with full alpha, and DrawObject recurses with the alpha gathered so far.
 * Position comes from LocalToGlobal in UI units and is multiplied by the stage's content scale.
 */
#include "platform/ui/UIPlaceholderPass.h"

#include <algorithm>

#include "platform/ui/UIComponent.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/UITextField.h"

namespace engine::ui {
namespace {

// Returning early drops the whole subtree, so a hidden or fully transparent parent hides its
// children. Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
void DrawObject(const UIObject& o, UiCanvas& canvas, float scale, float parentAlpha) {
  if (!o.visible() || !o.active()) return;
  const float alpha = parentAlpha * o.alpha();
  if (alpha <= 0.0f) return;
  const Vector2 topLeft = o.LocalToGlobal({0, 0});
  const float x = topLeft.x * scale, y = topLeft.y * scale;
  const float w = o.width() * o.scaleX() * scale, h = o.height() * o.scaleY() * scale;
  auto tinted = [alpha](Color c) {
    c.a *= alpha;
    return c;
  };
  if (const auto* graph = dynamic_cast<const UIGraph*>(&o)) {
    canvas.FillRect(x, y, w, h, tinted(graph->fillColor()));
  } else if (const auto* image = dynamic_cast<const UIImage*>(&o)) {
    canvas.FillRect(x, y, w, h, tinted(image->color()));
  } else if (const auto* text = dynamic_cast<const UITextField*>(&o)) {
    const std::string shown = text->text();
    // Text height follows the object's height, at most 28 UI units and at least 8 on the canvas:
    // at scale 2, h = 100 gives 56.
    if (!shown.empty())
      canvas.DrawText(x, y, shown, std::max(8.0f, std::min(h, 28.0f * scale)), tinted(text->color()));
  } else if (o.kind() == ObjectKind::Button) {
    const Color edge = tinted(Color(1, 1, 1, 0.35f));
    canvas.FillRect(x, y, w, 2, edge);
    canvas.FillRect(x, y + h - 2, w, 2, edge);
    canvas.FillRect(x, y, 2, h, edge);
    canvas.FillRect(x + w - 2, y, 2, h, edge);
  }
  // Children come after their parent, in list order, so later ones paint over earlier ones.
  if (const auto* component = dynamic_cast<const UIComponent*>(&o))
    for (const auto& child : component->children()) DrawObject(*child, canvas, scale, alpha);
}

}  // namespace

void UIPlaceholderPass::Draw(UiCanvas& canvas) {
  UIStage& stage = UIStage::Instance();
  // UI units to pixels; the stage's top left is the canvas's top left.
  DrawObject(stage.root(), canvas, stage.contentScale(), 1.0f);
}

}  // namespace engine::ui
