#pragma once
// The nine stacked window layers, bottom to top. Each layer is a full-screen container whose
// sorting order is its value, so a window on a higher layer always covers the lower ones.
#include <array>
#include <string_view>

namespace game {

enum class UILayer {
  Bottom = 0,
  MainUI = 1,
  HUD1 = 2,
  HUD3 = 3,
  Popup = 4,
  Notice = 5,
  Guide = 6,
  Loading = 7,
  God = 8
};

inline constexpr int kUILayerCount = 9;

// The layer's name, which is also the name of its container in the layer root ("Bottom" ... "God").
constexpr std::string_view UILayerName(UILayer layer) {
  constexpr std::array<std::string_view, kUILayerCount> names = {
      "Bottom", "MainUI", "HUD1", "HUD3", "Popup", "Notice", "Guide", "Loading", "God"};
  const int index = static_cast<int>(layer);
  return index >= 0 && index < kUILayerCount ? names[static_cast<std::size_t>(index)] : std::string_view();
}

}  // namespace game
