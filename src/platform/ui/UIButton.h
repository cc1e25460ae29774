#pragma once
// A button: a component with a title (its child "title" shows it) and an icon (its child "icon"
// shows it), a click event list, and the global click sound. A button bound to a controller page
// selects that page of its parent's controller when clicked. Its controller "button" (when the
// item has one) follows the press: page "down" while pressed, "up" otherwise.
#include <functional>
#include <string>

#include "platform/ui/UIComponent.h"

namespace engine::ui {

class UIButton : public UIComponent {
 public:
  UIButton();

  const std::string& title() const { return title_; }
  void SetTitle(std::string_view title);
  std::string text() const override { return title_; }
  void SetText(std::string_view text) override { SetTitle(text); }
  std::string icon() const override { return icon_; }
  void SetIcon(std::string_view url) override;

  // Plays the click sound on click (default on).
  bool soundEnabled() const { return soundEnabled_; }
  void SetSoundEnabled(bool e) { soundEnabled_ = e; }
  // The window's primary action (the package marks it): what the keyboard's and the pad's confirm
  // presses.
  bool primary() const { return primary_; }
  void SetPrimary(bool p) { primary_ = p; }
  // Controller (of the parent) and page selected on click; empty for none.
  void SetRelatedController(std::string controller, std::string page);
  const std::string& relatedController() const { return relatedController_; }
  const std::string& relatedPage() const { return relatedPage_; }
  // A button bound to a controller page is selected while that page is; others keep the flag set.
  bool selected() const;
  void SetSelected(bool s) { selected_ = s; }

  // Held down by a touch now (drawn smaller and darker).
  bool pressed() const { return pressed_; }
  // What a completed tap does, without a touch: click behaviour, then bubbling click listeners.
  void FireClick();

  // The sound of every button click, set by the game; none plays nothing.
  static void SetClickSoundHandler(std::function<void()> handler);
  static bool HasClickSoundHandler();

  void HandleEventInternal(EventContext& context) override;

 private:
  void SetPressed(bool pressed);

  std::string title_, icon_, relatedController_, relatedPage_;
  bool soundEnabled_ = true, selected_ = false, primary_ = false, pressed_ = false;
};

}  // namespace engine::ui
