#pragma once
// A progress bar: value of max; its child "bar" is as wide (its child "bar_v" as high) as its built
// size times value / max; its child "title" shows the value (percent by default).
#include "platform/tween/Tween.h"
#include "platform/ui/UIComponent.h"

namespace engine::ui {

class UIProgressBar : public UIComponent {
 public:
  UIProgressBar();

  // The target value (a running tween moves only the shown value).
  float value() const { return value_; }
  void SetValue(float v);
  float max() const { return max_; }
  void SetMax(float m);
  float min() const { return min_; }
  void SetMin(float m);
  // The value the bar shows now.
  float shownValue() const { return shown_; }
  ProgressTitleType titleType() const { return titleType_; }
  void SetTitleType(ProgressTitleType t);
  // Tweens the shown value from where it is to `value` over `duration` seconds (linear, scaled time;
  // the returned tween can be changed). value() is the target at once.
  Tween TweenValue(float value, float duration);
  std::string text() const override;

  // Records the built sizes of "bar" / "bar_v" (the factory calls it after building).
  void ConstructInternal();

 private:
  void Update(float shown);

  float value_ = 50, max_ = 100, min_ = 0, shown_ = 50;
  float barMaxWidth_ = -1, barMaxHeight_ = -1;
  ProgressTitleType titleType_ = ProgressTitleType::Percent;
  Tween tween_;
};

}  // namespace engine::ui
