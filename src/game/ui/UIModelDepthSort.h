#pragma once
// Keeps a 3D model shown inside a window at a depth that matches its window's place in the stack:
// models of lower windows are pushed further back than models of the windows above them. The
// order is worked out again after every frame in which a window opened or closed.
#include "game/core/EventListener.h"
#include "platform/core/Component.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/UIRef.h"

namespace game {

class UIModelDepthSort : public engine::Component, public EventListener {
 public:
  static inline float defaultOffset = 900.0f;  // depth units per place in the stack
  static constexpr int kMaxWalk = 11;          // UI objects looked at on the way to the window

  engine::ui::UIObject* parentUIObj() const { return parentUIObj_.Get(); }
  void SetParentUIObj(engine::ui::UIObject* obj) {
    parentUIObj_ = obj;
    baseOrderChange = true;
  }

  float baseOrder = 0.0f;
  bool baseOrderChange = true;
  float offset = 0.0f;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void OnWindowEvent() { baseOrderChange = true; }

  engine::ui::UIRef<engine::ui::UIObject> parentUIObj_;
  bool subscribed_ = false;
};

}  // namespace game
