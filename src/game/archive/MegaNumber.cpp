#include "game/archive/MegaNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Charconv.h"
#include "platform/core/Log.h"

namespace game {
namespace {

constexpr uint16_t kMaxStep = std::numeric_limits<uint16_t>::max();
constexpr uint64_t kMaxValue = std::numeric_limits<uint64_t>::max();
// 2^64: the first double that no longer converts to uint64_t.
constexpr double kValueLimit = 18446744073709551616.0;

template <class T>
bool ParseDigits(std::string_view text, T& out) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  auto [end, error] = engine::FromChars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

MegaNumber::MegaNumber(float v, uint16_t s) : step(s) {
  float magnitude = std::fabs(v);
  if (std::isnan(magnitude)) magnitude = 0.0f;  // converting NaN to an integer is undefined
  magnitude = std::min(magnitude, 999.999f);
  // Single precision on purpose: the stored mantissa is what the float product gives.
  const float scaled = magnitude * static_cast<float>(pow1000[precision]);
  value = static_cast<uint64_t>(scaled);
}

MegaNumber MegaNumber::Parse(std::string_view s) {
  const size_t split = s.find('_');
  MegaNumber parsed;
  if (split == std::string_view::npos || s.find('_', split + 1) != std::string_view::npos ||
      !ParseDigits(s.substr(0, split), parsed.value) || !ParseDigits(s.substr(split + 1), parsed.step)) {
    engine::Log::Errorf("MegaNumber: cannot parse '{}' as <value>_<step>; using zero", s.substr(0, 64));
    return zero;
  }
  return parsed;
}

std::string MegaNumber::ToString() const { return std::to_string(value) + "_" + std::to_string(step); }

float MegaNumber::floatValue() const {
  const uint64_t unit = pow1000[precision];
  return static_cast<float>(value / unit) +
         static_cast<float>((value % unit) / pow1000[precision - 1]) / 1000.0f;
}

void MegaNumber::Normalize() {
  if (value == 0) {
    step = 0;
    return;
  }
  int groups = 0;
  while (groups + 1 < static_cast<int>(pow1000.size()) && pow1000[groups + 1] <= value) ++groups;
  if (groups == 6 || groups == precision) return;
  if (groups > precision) {
    const int up = groups - precision;
    // A step past the largest one cannot be stored; the number is left as it is, like a value of 10^18
    // or more.
    if (step > kMaxStep - up) return;
    step = static_cast<uint16_t>(step + up);
    value /= pow1000[up];
  } else {
    const int down = precision - groups;
    if (step >= down) {
      step = static_cast<uint16_t>(step - down);
      value *= pow1000[down];
    } else {
      *this = zero;  // less than one unit
    }
  }
}

void MegaNumber::AssignScaled(double scaled) {
  while (scaled >= kValueLimit && step < kMaxStep) {
    scaled /= 1000.0;
    ++step;
  }
  value = scaled >= kValueLimit ? kMaxValue : static_cast<uint64_t>(scaled);
}

MegaNumber& MegaNumber::Add(const MegaNumber& m) {
  const bool otherIsBigger = *this < m;
  const MegaNumber big = otherIsBigger ? m : *this;
  const MegaNumber small = otherIsBigger ? *this : m;
  const int apart = big.step - small.step;
  // A much smaller addend is below the precision kept and is dropped.
  const uint64_t addend = apart < 7 ? small.value / pow1000[apart] : 0;
  step = big.step;
  if (big.value > kMaxValue - addend) {
    // Only numbers never normalised (from Parse) get here; move the sum up a step rather than wrap.
    AssignScaled(static_cast<double>(big.value) + static_cast<double>(addend));
  } else {
    value = big.value + addend;
  }
  Normalize();
  return *this;
}

MegaNumber& MegaNumber::subtract(const MegaNumber& m) {
  if (!(m < *this)) {
    *this = zero;
    return *this;
  }
  const int apart = step - m.step;
  if (apart < 7) {
    const uint64_t taken = m.value / pow1000[apart];
    // Ordered by step first, an unnormalised smaller number can still carry the larger mantissa.
    value = taken >= value ? 0 : value - taken;
    Normalize();
  }
  return *this;
}

MegaNumber& MegaNumber::multiply(double v) {
  if (!std::isfinite(v) || v < 0) {
    engine::Log::Errorf("MegaNumber: cannot multiply {} by {}; {}", ToString(), v,
                        v < 0 ? "using zero" : "left unchanged");
    if (v < 0) *this = zero;
    return *this;
  }
  while (v > 1000 && step < kMaxStep) {
    v /= 1000;
    ++step;
  }
  AssignScaled(static_cast<double>(value) * v);
  Normalize();
  return *this;
}

MegaNumber& MegaNumber::divide(double v) {
  if (std::isnan(v) || v <= 0) {
    engine::Log::Errorf("MegaNumber: cannot divide {} by {}; {}", ToString(), v,
                        v < 0 ? "using zero" : "left unchanged");
    if (v < 0) *this = zero;
    return *this;
  }
  AssignScaled(static_cast<double>(value) / v);
  Normalize();
  return *this;
}

size_t MegaNumber::GetHashCode() const {
  return std::hash<uint64_t>{}(value) ^ (std::hash<uint16_t>{}(step)*0x9E3779B97F4A7C15ull);
}

}  // namespace game
