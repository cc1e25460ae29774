/*
 * Turns a template string into measured lines ready to draw. text_ holds the template, Rebuild
 * fills its placeholders from vars_ into display_, and UpdateLayout strips the markup, measures
 * the result and may resize the object. The setters here that affect measuring rerun the layout at
 * once, but SetVar only stores a value, so FlushVars or SetText must follow before it shows.
 */
#include "platform/ui/UITextField.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextMetrics.h"

namespace engine::ui {
namespace {

// Drops "[tag...]" / "[/tag]" and "<tag...>" / "</tag>" markup; colour tags ("[color=#RRGGBB]",
// "<color=#RRGGBB>", closed by "[/color]" / "</color>") become runs of the plain text.
std::string StripMarkup(std::string_view s, std::vector<UITextField::ColorRun>* runs = nullptr) {
  std::string out;
  std::vector<Color> stack;
  for (size_t i = 0; i < s.size(); ++i) {
    char open = s[i];
    if ((open == '[' || open == '<') && i + 1 < s.size()) {
      char close = open == '[' ? ']' : '>';
      size_t end = s.find(close, i + 1);
      char first = s[i + 1];
      // A bracket opens a tag only when it is closed later and a letter or '/' follows it, so "a <
      // b" and "[1]" stay in the text.
      bool tag = end != std::string_view::npos &&
                 (first == '/' || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'));
      if (tag) {
        const std::string_view body = s.substr(i + 1, end - i - 1);
        if (runs && body.rfind("color=", 0) == 0) {
          Color c;
          const std::string value(body.substr(6));
          if (Color::TryParseHtml(value.c_str(), c)) {
            stack.push_back(c);
            // Offsets come from out, so they index the stripped text.
            // "[color=#ff0000]a[color=#00ff00]b[/color]c[/color]" gives red at 0, green at 1, red
            // again at 2 from the stack, and no colour at 3.
            runs->push_back({out.size(), c, true});
          }
        } else if (runs && body == "/color" && !stack.empty()) {
          stack.pop_back();
          runs->push_back({out.size(), stack.empty() ? Color() : stack.back(), !stack.empty()});
        }
        i = end;
        continue;
      }
    }
    out += open;
  }
  return out;
}

}  // namespace

UITextField::UITextField() : UIObject(ObjectKind::Text) {}

void UITextField::SetText(std::string_view text) {
  text_ = text;
  Rebuild();
}

void UITextField::SetRich(bool r) {
  rich_ = r;
  UpdateLayout();
}

UITextField& UITextField::SetVar(std::string_view name, std::string_view value) {
  vars_.insert_or_assign(std::string(name), std::string(value));
  return *this;
}

void UITextField::FlushVars() { Rebuild(); }

void UITextField::ClearVars() {
  vars_.clear();
  Rebuild();
}

void UITextField::SetAutoSize(AutoSizeType a) {
  autoSize_ = a;
  UpdateLayout();
}

void UITextField::SetFontSize(float s) {
  if (!std::isfinite(s) || s <= 0.0f) return;
  fontSize_ = s;
  UpdateLayout();
}

void UITextField::SetSingleLine(bool s) {
  singleLine_ = s;
  UpdateLayout();
}

// Stripping happens after the placeholders are filled, so markup inside a variable's value is
// removed too.
std::string UITextField::plainText() const { return rich_ ? StripMarkup(display_) : display_; }

std::vector<UITextField::ColorRun> UITextField::colorRuns() const {
  std::vector<ColorRun> runs;
  if (rich_) StripMarkup(display_, &runs);
  return runs;
}

void UITextField::Rebuild() {
  if (vars_.empty()) {
    display_ = text_;
  } else {
    display_.clear();
    for (size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '{') {
        size_t end = text_.find('}', i + 1);
        if (end != std::string::npos) {
          auto it = vars_.find(std::string_view(text_).substr(i + 1, end - i - 1));
          if (it != vars_.end()) {
            display_ += it->second;
            i = end;
            continue;
          }
        }
      }
      // An unknown name copies just the '{' and scanning goes on at the next character, so "{a{b}"
      // still fills "{b}". Inserted values are not scanned again.
      display_ += text_[i];
    }
  }
  UpdateLayout();
}

void UITextField::UpdateLayout() {
  // Resizing the box at the end can come back here through OnSizeChanged; the flag ends that
  // recursion, so it must stay set until after SetSize and SetHeight.
  if (layingOut_) return;
  layingOut_ = true;
  const ITextMetrics& m = CurrentTextMetrics();
  std::string plain = plainText();
  auto measure = [&](float size, float wrapWidth) {
    if (plain.empty()) return WrappedText{{""}, {0.0f}, {0.0f, 0.0f}};
    if (singleLine_) {
      const TextSize one = m.MeasureLine(plain, size);
      return WrappedText{{plain}, {one.width}, one};
    }
    return MeasureWrapped(m, plain, size, wrapWidth);
  };
  bool wraps = !singleLine_ && (autoSize_ == AutoSizeType::Height || autoSize_ == AutoSizeType::None ||
                                autoSize_ == AutoSizeType::Shrink);
  shownFontSize_ = fontSize_;
  lines_ = measure(fontSize_, wraps ? width() : 0.0f);
  if (autoSize_ == AutoSizeType::Shrink && lines_.size.width > 0.0f) {
    TextSize one = measure(fontSize_, 0.0f).size;
    float factor = std::min(
        {1.0f, one.width > 0 ? width() / one.width : 1.0f, one.height > 0 ? height() / one.height : 1.0f});
    shownFontSize_ = fontSize_ * std::max(factor, 0.01f);
    lines_ = measure(shownFontSize_, 0.0f);
  }
  textWidth_ = lines_.size.width;
  textHeight_ = lines_.size.height;
  ++layoutVersion_;
  if (autoSize_ == AutoSizeType::Both) SetSize(textWidth_, textHeight_);
  if (autoSize_ == AutoSizeType::Height) SetHeight(textHeight_);
  layingOut_ = false;
}

}  // namespace engine::ui
