#pragma once
// A component whose child "mask" (a graph) is drawn with the frosted-glass shader, blurring what
// lies behind it. Items become this class through Register.
#include <string_view>

#include "platform/ui/UIComponent.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UIRef.h"

namespace game {

class FrostedGlassComponent : public engine::ui::UIComponent {
 public:
  static constexpr const char* kShader = "FrostedGlass";

  // Items of that URL are built as this class; false when the item has no URL.
  static bool Register(std::string_view package, std::string_view item);

  // After the component was built from its package data.
  void OnConstructed();

  engine::ui::UIRef<engine::ui::UIGraph> maskObj;
};

}  // namespace game
