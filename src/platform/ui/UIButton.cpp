#include "platform/ui/UIButton.h"

namespace engine::ui {
namespace {

// A function-local static is built on first use, so the handler can be set even during static
// initialisation elsewhere.
std::function<void()>& ClickSound() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

UIButton::UIButton() : UIComponent(ObjectKind::Button) { SetOpaque(true); }

void UIButton::SetTitle(std::string_view title) {
  title_ = title;
  // The text is stored even without a "title" child, but a child added later does not receive it
  // until the next SetTitle.
  if (UIObject* t = GetChild("title")) t->SetText(title);
}

void UIButton::SetIcon(std::string_view url) {
  icon_ = url;
  if (UIObject* i = GetChild("icon")) i->SetIcon(url);
}

void UIButton::SetRelatedController(std::string controller, std::string page) {
  relatedController_ = std::move(controller);
  relatedPage_ = std::move(page);
}

bool UIButton::selected() const {
  // When the bound controller cannot be found, the button's own flag decides.
  if (!relatedController_.empty() && parent())
    if (UIController* c = parent()->GetController(relatedController_))
      return c->selectedPage() == relatedPage_;
  return selected_;
}

void UIButton::FireClick() {
  EventContext context;
  context.type = EventType::Click;
  context.initiator = this;
  // A synthetic click lands in the middle: a 200 by 80 button uses local (100, 40), converted to
  // global.
  context.position = LocalToGlobal({width() * 0.5f, height() * 0.5f});
  DispatchEvent(context);
}

void UIButton::SetClickSoundHandler(std::function<void()> handler) { ClickSound() = std::move(handler); }
bool UIButton::HasClickSoundHandler() { return static_cast<bool>(ClickSound()); }

void UIButton::SetPressed(bool pressed) {
  pressed_ = pressed;
  if (UIController* c = GetController("button")) c->SetSelectedPage(pressed ? "down" : "up");
}

void UIButton::HandleEventInternal(EventContext& context) {
  if (context.capturePhase) return;
  switch (context.type) {
    case EventType::TouchBegin:
      SetPressed(true);
      break;
    case EventType::TouchEnd:
      SetPressed(false);
      break;
    case EventType::Click: {
      if (soundEnabled_ && ClickSound()) {
        auto sound = ClickSound();  // the handler may replace itself
        sound();
      }
      if (!relatedController_.empty() && parent())
        if (UIController* c = parent()->GetController(relatedController_)) c->SetSelectedPage(relatedPage_);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine::ui
