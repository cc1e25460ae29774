/*
 * Parses text into JSON documents and plain values for the packages. The numeric conversions share
 * ParseWhole, which accepts a text only if all of it is one number, and they report failure as
 * nullopt; the JSON form logs and leaves the package as it was.
 */
#include "game/net/NetPackage.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Charconv.h"
#include "platform/core/Log.h"

namespace game {

namespace {

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars takes no leading "+", but the invariant forms allow one.
  if (text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
  T value{};
  auto [ptr, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
  // The end pointer must reach the end of the text: "12abc" stops at the "a" and is refused, as is
  // a value that T cannot hold.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void INetPackage::SerializeFromJson(std::string_view text) {
  nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    engine::Log::Error("net package: the text is not JSON; nothing read");
    return;
  }
  // A virtual call, so a subclass's own reading of the document runs.
  SerializeFromJson(document);
}

std::optional<double> StringConvertPackege::To_double(std::string_view text) {
  return ParseWhole<double>(text);
}

std::optional<float> StringConvertPackege::To_float(std::string_view text) { return ParseWhole<float>(text); }

std::optional<bool> StringConvertPackege::To_bool(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

std::optional<unsigned char> StringConvertPackege::To_byte(std::string_view text) {
  // Read as int first, so that "256" and "-1" parse and are then refused by the range check.
  auto value = ParseWhole<int>(text);
  if (!value || *value < 0 || *value > 255) return std::nullopt;
  return static_cast<unsigned char>(*value);
}

std::optional<long long> StringConvertPackege::To_long(std::string_view text) {
  return ParseWhole<long long>(text);
}

std::optional<int> StringConvertPackege::To_int(std::string_view text) { return ParseWhole<int>(text); }

}  // namespace game
