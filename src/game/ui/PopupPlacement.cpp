#include "game/ui/PopupPlacement.h"

#include "platform/ui/UIComponent.h"
#include "platform/ui/UIStage.h"

namespace game {

void PopupPlacement::ShowPopupAuto(engine::ui::UIComponent* root, engine::ui::UIObject* popup,
                                   engine::ui::UIObject* target) {
  if (!popup || popup->IsDisposed()) return;
  std::shared_ptr<engine::ui::UIObject> shared = popup->weak_from_this().lock();
  if (!shared) return;  // only objects owned by a shared pointer can join the stage
  engine::ui::UIStage& stage = engine::ui::UIStage::Instance();
  if (target && target->IsDisposed()) target = nullptr;
  stage.ShowPopup(shared, target);
  if (!target) return;
  engine::ui::UIComponent* space = root ? root : &stage.root();
  if (popup->y() < 0.0f) {
    // No room above: just below the target instead.
    const engine::Vector2 bottom = target->TransformPoint({0.0f, target->height()}, space);
    popup->SetY(bottom.y + 1.0f);
  }
  const engine::Vector2 topLeft = target->TransformPoint({0.0f, 0.0f}, space);
  if (popup->x() < topLeft.x - kLeftSlack) popup->SetX(space->width() - popup->width());
}

}  // namespace game
