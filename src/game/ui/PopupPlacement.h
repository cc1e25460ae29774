#pragma once
// Places a popup next to the object it belongs to: above it, below it when there is no room
// above, and flush with the right edge of the screen when it would stick out to the right.
namespace engine::ui {
class UIComponent;
class UIObject;
}  // namespace engine::ui

namespace game {

class PopupPlacement {
 public:
  static constexpr float kLeftSlack = 20.0f;  // units the popup may start left of its target

  // Shows `popup` as the stage's popup (a touch outside closes it) next to `target`, measured in
  // `root` (the UI root when null); without a target it stays where it is.
  static void ShowPopupAuto(engine::ui::UIComponent* root, engine::ui::UIObject* popup,
                            engine::ui::UIObject* target);
};

}  // namespace game
