#pragma once
// Text placed in the 3D world (damage numbers, labels); the renderer draws it in the object's x-y
// plane, readable from its -z side. One em is characterSize x (fontSize, or 10 when 0) / 10 units.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/LiveRegistry.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
 public:
  std::string text;  // UTF-8
  int fontSize = 0;  // 0: the font's own size
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  Color color = Color::white;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;

  void OnEnable() override { LiveRegistry<TextMesh>::Add(this, liveSlot_); }
  void OnDisable() override { LiveRegistry<TextMesh>::Remove(liveSlot_, &TextMesh::liveSlot_); }

 private:
  int liveSlot_ = -1;
};

}  // namespace engine
