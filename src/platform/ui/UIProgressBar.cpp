/*
 * Turns a value between a minimum and a maximum into the size of the bar children and the text of
 * the title. The setters and the running tween end in Update, which redraws from the shown value,
 * while value_ holds the target. ConstructInternal has to run once the children exist, because
 * bars are scaled from the sizes it records.
 */
#include "platform/ui/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/Tweens.h"

namespace engine::ui {

UIProgressBar::UIProgressBar() : UIComponent(ObjectKind::Progress) {}

void UIProgressBar::ConstructInternal() {
  if (UIObject* bar = GetChild("bar")) barMaxWidth_ = bar->width();
  if (UIObject* bar = GetChild("bar_v")) barMaxHeight_ = bar->height();
  Update(shown_);
}

void UIProgressBar::SetValue(float v) {
  if (!std::isfinite(v)) return;
  // A tween left running would overwrite the new value on its next step.
  tween_.Kill();
  value_ = shown_ = v;
  Update(shown_);
}

void UIProgressBar::SetMax(float m) {
  if (!std::isfinite(m)) return;
  max_ = m;
  Update(shown_);
}

void UIProgressBar::SetMin(float m) {
  if (!std::isfinite(m)) return;
  min_ = m;
  Update(shown_);
}

void UIProgressBar::SetTitleType(ProgressTitleType t) {
  titleType_ = t;
  Update(shown_);
}

Tween UIProgressBar::TweenValue(float value, float duration) {
  if (!std::isfinite(value)) return {};
  tween_.Kill();
  value_ = value;
  if (!(duration > 0.0f)) {
    SetValue(value);
    return {};
  }
  tween_ = Tweens::Value(tweenOwner(), shown_, value, duration, [this](float v) {
             Update(v);
           }).SetEase(Ease::Linear);
  return tween_;
}

std::string UIProgressBar::text() const {
  auto whole = [](float v) { return std::to_string(static_cast<long long>(std::lround(v))); };
  float range = max_ - min_;
  // An empty range counts as 0 instead of dividing by zero. Only the percentage is clamped: 150 of
  // 100 reads "100%", or "150/100" as ValueAndMax.
  float fraction = range != 0.0f ? std::clamp((shown_ - min_) / range, 0.0f, 1.0f) : 0.0f;
  switch (titleType_) {
    case ProgressTitleType::Percent:
      return whole(fraction * 100.0f) + "%";
    case ProgressTitleType::ValueAndMax:
      return whole(shown_) + "/" + whole(max_);
    case ProgressTitleType::Value:
      return whole(shown_);
    case ProgressTitleType::Max:
      return whole(max_);
  }
  return {};
}

void UIProgressBar::Update(float shown) {
  shown_ = shown;
  float range = max_ - min_;
  float fraction = range != 0.0f ? std::clamp((shown - min_) / range, 0.0f, 1.0f) : 0.0f;
  // The recorded size is negative until ConstructInternal has found the child. With a built width
  // of 200, 50 in 0 to 100 gives 100.
  if (UIObject* bar = GetChild("bar"); bar && barMaxWidth_ >= 0) bar->SetWidth(barMaxWidth_ * fraction);
  if (UIObject* bar = GetChild("bar_v"); bar && barMaxHeight_ >= 0) bar->SetHeight(barMaxHeight_ * fraction);
  if (UIObject* title = GetChild("title")) title->SetText(text());
}

}  // namespace engine::ui
