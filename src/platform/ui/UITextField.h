#pragma once
// A text: plain or rich (markup tags are not counted when measuring), "{name}" placeholders filled
// through SetVar + FlushVars, alignment, colour, and auto size through the text metrics.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/UIObject.h"
#include "platform/ui/text/TextLayout.h"

namespace engine::ui {

class UITextField : public UIObject {
 public:
  UITextField();

  // The text as set (placeholders included).
  std::string text() const override { return text_; }
  void SetText(std::string_view text) override;
  // The text as shown: placeholders that have a value are replaced.
  const std::string& displayText() const { return display_; }
  // The shown text without rich markup ("[color=#ff0000]x[/color]" and "<b>x</b>" give "x").
  std::string plainText() const;
  // Where rich text changes colour: from byte `begin` of plainText() on, `color` (or the text's own
  // colour when `hasColor` is false). Empty for plain texts.
  struct ColorRun {
    size_t begin = 0;
    Color color;
    bool hasColor = false;
  };
  std::vector<ColorRun> colorRuns() const;

  bool rich() const { return rich_; }
  void SetRich(bool r);
  // Placeholders: SetVar stores a value ("{0}" is the var "0"); FlushVars applies them all.
  UITextField& SetVar(std::string_view name, std::string_view value);
  void FlushVars();
  void ClearVars();
  bool HasVars() const { return !vars_.empty(); }

  AlignType align() const { return align_; }
  void SetAlign(AlignType a) { align_ = a; }
  VertAlignType verticalAlign() const { return vAlign_; }
  void SetVerticalAlign(VertAlignType a) { vAlign_ = a; }
  AutoSizeType autoSize() const { return autoSize_; }
  void SetAutoSize(AutoSizeType a);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float s);
  // Font size after Shrink.
  float shownFontSize() const { return shownFontSize_; }
  const std::string& font() const { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool singleLine() const { return singleLine_; }
  void SetSingleLine(bool s);
  float strokeWidth() const { return stroke_; }
  void SetStrokeWidth(float w) { stroke_ = w; }
  Color strokeColor() const { return strokeColor_; }
  void SetStrokeColor(Color c) { strokeColor_ = c; }
  // A copy of the text drawn behind it at this offset (UI units); a clear colour draws none.
  Color shadowColor() const { return shadowColor_; }
  Vector2 shadowOffset() const { return shadowOffset_; }
  void SetShadow(Color color, Vector2 offset) { shadowColor_ = color, shadowOffset_ = offset; }

  // Size of the shown text with the current metrics.
  float textWidth() const { return textWidth_; }
  float textHeight() const { return textHeight_; }
  // Re-measures (after the text metrics changed).
  void UpdateLayout();
  // The shown text as measured: its lines and their widths at shownFontSize(), which is what the
  // renderer draws. layoutVersion() changes whenever the layout does.
  const WrappedText& lines() const { return lines_; }
  std::uint64_t layoutVersion() const { return layoutVersion_; }

 protected:
  void OnSizeChanged(float oldWidth, float oldHeight) override { UpdateLayout(); }

 private:
  void Rebuild();

  std::string text_, display_, font_;
  std::map<std::string, std::string, std::less<>> vars_;
  bool rich_ = false, singleLine_ = false, layingOut_ = false;
  AlignType align_ = AlignType::Left;
  VertAlignType vAlign_ = VertAlignType::Top;
  AutoSizeType autoSize_ = AutoSizeType::None;
  float fontSize_ = 24.0f, shownFontSize_ = 24.0f, stroke_ = 0.0f, textWidth_ = 0.0f, textHeight_ = 0.0f;
  Color color_ = Color::black;
  // The design language's outline colour.
  Color strokeColor_ = Color::FromBytes(0x0E, 0x0C, 0x2B);
  Color shadowColor_ = Color::clear;
  Vector2 shadowOffset_;
  WrappedText lines_;
  std::uint64_t layoutVersion_ = 0;
};

}  // namespace engine::ui
