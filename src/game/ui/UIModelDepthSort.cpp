/*
 * Window events and a new parent object only raise baseOrderChange; the next LateUpdate does the
 * work once, however many events came in. It climbs from the parent object to the enclosing
 * BaseWindow and sets the local z from that window's place. Awake and OnDestroy share subscribed_,
 * so repeated calls neither add nor remove listeners twice.
 */
#include "game/ui/UIModelDepthSort.h"

#include "game/core/EventDispatcher.h"
#include "game/core/EventID.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIStage.h"

namespace game {

void UIModelDepthSort::Awake() {
  if (subscribed_) return;
  subscribed_ = true;
  EventDispatcher::Singleton().AddListener(EventID::WindowOpen, this, &UIModelDepthSort::OnWindowEvent);
  EventDispatcher::Singleton().AddListener(EventID::WindowClose, this, &UIModelDepthSort::OnWindowEvent);
}

void UIModelDepthSort::OnDestroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  EventDispatcher::Singleton().RemoveListener(EventID::WindowOpen, this, &UIModelDepthSort::OnWindowEvent);
  EventDispatcher::Singleton().RemoveListener(EventID::WindowClose, this, &UIModelDepthSort::OnWindowEvent);
  // Destroyed: a dispatch under way must not reach it, whenever its memory goes.
  StopListening();
}

void UIModelDepthSort::LateUpdate() {
  if (!baseOrderChange) return;
  // Cleared before the walk: if no window is found, z stays as it is until the flag is raised
  // again.
  baseOrderChange = false;
  const engine::ui::UIObject* stageRoot = &engine::ui::UIStage::Instance().root();
  const engine::ui::UIObject* current = parentUIObj_.Get();
  for (int i = 0; i < kMaxWalk && current && current != stageRoot; ++i) {
    if (const auto* window = dynamic_cast<const BaseWindow*>(current)) {
      UIManager& ui = UIManager::Singleton();
      // With 3 windows open, index 2 and no offset, the order is 3 - 2 + 0.5 = 1.5, so z is 1350
      // at 900 per place; index 0 gives 3.5 and 3150.
      baseOrder =
          offset +
          (static_cast<float>(ui.GetOpenWindowCount() - ui.GetOpenWindowIndexInAllLayer(window->name())) +
           0.5f);
      engine::Vector3 p = transform()->localPosition();
      p.z = defaultOffset * baseOrder;
      transform()->SetLocalPosition(p);
      return;
    }
    current = current->parent();
  }
}

}  // namespace game
