#pragma once
// A parameter value of an analytics event and the text every sink sends for it: integers in
// decimal, floating-point numbers in their shortest form that reads back to the same value
// (12.5 -> "12.5", 1.0f -> "1"), strings as they are, bools as "True"/"False" (as the language
// texts' formatting writes them).
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

template <class T>
concept AnalyticsInteger = std::integral<T> && !std::same_as<T, bool>;

class AnalyticsValue {
 public:
  using Storage = std::variant<int, std::int64_t, float, double, bool, std::string>;

  // Integers up to 32 bits stay ints, wider ones are 64-bit; bool is not taken for an integer.
  template <AnalyticsInteger T>
  AnalyticsValue(T v) {  // NOLINT: implicit, so events read {{"map_level", level}, ...}
    if constexpr (sizeof(T) <= sizeof(int) && (std::is_signed_v<T> || sizeof(T) < sizeof(int))) {
      value_ = static_cast<int>(v);
    } else {
      value_ = static_cast<std::int64_t>(v);
    }
  }
  AnalyticsValue(bool v) : value_(v) {}                           // NOLINT
  AnalyticsValue(float v) : value_(v) {}                          // NOLINT
  AnalyticsValue(double v) : value_(v) {}                         // NOLINT
  AnalyticsValue(std::string v) : value_(std::move(v)) {}         // NOLINT
  AnalyticsValue(std::string_view v) : value_(std::string(v)) {}  // NOLINT
  // Without this a string literal would turn into a bool.
  AnalyticsValue(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT

  const Storage& value() const { return value_; }
  std::string ToText() const;

  friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

 private:
  Storage value_;
};

// An event's parameters in the order the caller gave them:
//   Params params{{"map_level", level}, {"play_type", "normal"}};
//   params.Add("duration", 12.5f);
class Params {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  Params() = default;
  Params(std::initializer_list<Entry> entries) : entries_(entries) {}

  Params& Add(std::string key, AnalyticsValue value) {
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
