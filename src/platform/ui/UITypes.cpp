/*
 * Converts the strings used for toolkit settings into enum values. Each parser owns a constant
 * table of name and value pairs and hands it to Lookup, so a new spelling needs just a new row and
 * a larger array size. Unknown text comes back as nullopt, which leaves the choice of a default or
 * an error to the caller. Object kinds keep their table at file scope because it is read in both
 * directions.
 */
#include "platform/ui/UITypes.h"

#include <array>
#include <utility>

namespace engine::ui {
namespace {

// Scans the table in order and compares whole strings by content, case included: "Left" or "left "
// does not match "left". The first matching row wins, and empty text matches none of the tables
// here.
template <class E, size_t N>
std::optional<E> Lookup(std::string_view text, const std::array<std::pair<const char*, E>, N>& table) {
  for (const auto& [name, value] : table)
    if (text == name) return value;
  return std::nullopt;
}

// The array size must equal the number of rows. A larger size would add rows whose name is a null
// pointer, and comparing text with one is undefined behaviour; a smaller size does not compile.
// The same holds for the tables below.
constexpr std::array<std::pair<const char*, ObjectKind>, 9> kKinds{{{"component", ObjectKind::Component},
                                                                    {"button", ObjectKind::Button},
                                                                    {"text", ObjectKind::Text},
                                                                    {"image", ObjectKind::Image},
                                                                    {"loader", ObjectKind::Loader},
                                                                    {"list", ObjectKind::List},
                                                                    {"progress", ObjectKind::Progress},
                                                                    {"combo", ObjectKind::Combo},
                                                                    {"graph", ObjectKind::Graph}}};

}  // namespace

std::optional<ObjectKind> ParseObjectKind(std::string_view text) { return Lookup(text, kKinds); }

// Walks kKinds backwards from value to name, so a parsed kind gives back the spelling it came
// from. A kind without a row yields "?" rather than null, so the result can be printed directly.
const char* ObjectKindName(ObjectKind kind) {
  for (const auto& [name, value] : kKinds)
    if (value == kind) return name;
  return "?";
}

std::optional<AlignType> ParseAlign(std::string_view text) {
  static constexpr std::array<std::pair<const char*, AlignType>, 3> t{
      {{"left", AlignType::Left}, {"center", AlignType::Center}, {"right", AlignType::Right}}};
  return Lookup(text, t);
}

// The centre value is spelled "middle" here but "center" in ParseAlign; neither parser accepts the
// other's word.
std::optional<VertAlignType> ParseVertAlign(std::string_view text) {
  static constexpr std::array<std::pair<const char*, VertAlignType>, 3> t{
      {{"top", VertAlignType::Top}, {"middle", VertAlignType::Middle}, {"bottom", VertAlignType::Bottom}}};
  return Lookup(text, t);
}

// "none" is a real value, AutoSizeType::None, and differs from the nullopt returned for unknown
// text.
std::optional<AutoSizeType> ParseAutoSize(std::string_view text) {
  static constexpr std::array<std::pair<const char*, AutoSizeType>, 4> t{{{"none", AutoSizeType::None},
                                                                          {"both", AutoSizeType::Both},
                                                                          {"height", AutoSizeType::Height},
                                                                          {"shrink", AutoSizeType::Shrink}}};
  return Lookup(text, t);
}

// The number in a radial name is the range in degrees that ImageGeometry::FillPolygon sweeps at a
// full amount.
std::optional<FillMethod> ParseFillMethod(std::string_view text) {
  static constexpr std::array<std::pair<const char*, FillMethod>, 6> t{
      {{"none", FillMethod::None},
       {"horizontal", FillMethod::Horizontal},
       {"vertical", FillMethod::Vertical},
       {"radial90", FillMethod::Radial90},
       {"radial180", FillMethod::Radial180},
       {"radial360", FillMethod::Radial360}}};
  return Lookup(text, t);
}

// Columns and rows have a short and a long spelling that give the same value, so "row" and
// "singleRow" both become SingleRow. A value therefore does not tell which spelling was read.
std::optional<ListLayoutType> ParseListLayout(std::string_view text) {
  static constexpr std::array<std::pair<const char*, ListLayoutType>, 6> t{
      {{"column", ListLayoutType::SingleColumn},
       {"singleColumn", ListLayoutType::SingleColumn},
       {"row", ListLayoutType::SingleRow},
       {"singleRow", ListLayoutType::SingleRow},
       {"flowHorizontal", ListLayoutType::FlowHorizontal},
       {"flowVertical", ListLayoutType::FlowVertical}}};
  return Lookup(text, t);
}

std::optional<RelationType> ParseRelationType(std::string_view text) {
  static constexpr std::array<std::pair<const char*, RelationType>, 9> t{{{"width", RelationType::Width},
                                                                          {"height", RelationType::Height},
                                                                          {"size", RelationType::Size},
                                                                          {"centerX", RelationType::CenterX},
                                                                          {"centerY", RelationType::CenterY},
                                                                          {"left", RelationType::Left},
                                                                          {"right", RelationType::Right},
                                                                          {"top", RelationType::Top},
                                                                          {"bottom", RelationType::Bottom}}};
  return Lookup(text, t);
}

// Matching the whole string keeps "value" and "valueAndMax" apart, whatever the order of the rows.
std::optional<ProgressTitleType> ParseProgressTitleType(std::string_view text) {
  static constexpr std::array<std::pair<const char*, ProgressTitleType>, 4> t{
      {{"percent", ProgressTitleType::Percent},
       {"valueAndMax", ProgressTitleType::ValueAndMax},
       {"value", ProgressTitleType::Value},
       {"max", ProgressTitleType::Max}}};
  return Lookup(text, t);
}

std::optional<LoaderFillType> ParseLoaderFill(std::string_view text) {
  static constexpr std::array<std::pair<const char*, LoaderFillType>, 3> t{
      {{"none", LoaderFillType::None},
       {"scale", LoaderFillType::Scale},
       {"scaleFree", LoaderFillType::ScaleFree}}};
  return Lookup(text, t);
}

std::optional<GraphShape> ParseGraphShape(std::string_view text) {
  static constexpr std::array<std::pair<const char*, GraphShape>, 3> t{
      {{"rect", GraphShape::Rect}, {"ellipse", GraphShape::Ellipse}, {"polygon", GraphShape::Polygon}}};
  return Lookup(text, t);
}

}  // namespace engine::ui
