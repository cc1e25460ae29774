#pragma once
// Text placed in the 3D world (damage numbers, labels); the renderer draws it facing its transform.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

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
};

}  // namespace engine
