#pragma once
// A non-negative quantity of any size kept as a scaled mantissa and a power-of-1000 step: the number is
// (value / 10^9) * 1000^step. Normalised, value lies in [10^9, 10^12), giving about twelve significant
// digits whatever the size; arithmetic normalises its result, construction and Parse do not.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

class MegaNumber {
 public:
  static constexpr std::array<uint64_t, 7> pow1000 = {1ull,
                                                      1000ull,
                                                      1000000ull,
                                                      1000000000ull,
                                                      1000000000000ull,
                                                      1000000000000000ull,
                                                      1000000000000000000ull};
  // The mantissa is scaled by pow1000[precision].
  static constexpr int precision = 3;
  static const MegaNumber zero;

  constexpr MegaNumber() = default;
  // The mantissa is |value| capped at 999.999 (so at most 999.999 of the step's unit); not normalised.
  MegaNumber(float value, uint16_t step);

  // "<value>_<step>", the form ToString writes. Text of another form gives zero and logs an error.
  static MegaNumber Parse(std::string_view s);
  std::string ToString() const;

  // The mantissa (value / 10^9, to three decimals); the step is not applied.
  float floatValue() const;
  uint16_t currentStep() const { return step; }

  MegaNumber& Add(const MegaNumber& m);
  // Never goes below zero: subtracting an equal or larger number gives zero.
  MegaNumber& subtract(const MegaNumber& m);
  MegaNumber& multiply(double v);
  MegaNumber& divide(double v);

  bool Equals(const MegaNumber& other) const { return value == other.value && step == other.step; }
  size_t GetHashCode() const;

  // Ordered by step first, then by value, as stored (so only normalised numbers compare by size).
  friend bool operator<(const MegaNumber& a, const MegaNumber& b) {
    return a.step < b.step || (a.step == b.step && a.value < b.value);
  }
  friend bool operator>(const MegaNumber& a, const MegaNumber& b) { return b < a; }
  friend bool operator==(const MegaNumber& a, const MegaNumber& b) { return !(a < b) && !(b < a); }
  friend bool operator!=(const MegaNumber& a, const MegaNumber& b) { return !(a == b); }
  friend bool operator>=(const MegaNumber& a, const MegaNumber& b) { return b < a || a == b; }
  friend bool operator<=(const MegaNumber& a, const MegaNumber& b) { return a < b || a == b; }

  friend MegaNumber operator+(MegaNumber a, const MegaNumber& b) { return a.Add(b); }
  friend MegaNumber operator-(MegaNumber a, const MegaNumber& b) { return a.subtract(b); }
  friend MegaNumber operator*(MegaNumber a, double d) { return a.multiply(d); }
  friend MegaNumber operator*(double d, MegaNumber a) { return a.multiply(d); }
  friend MegaNumber operator/(MegaNumber a, double d) { return a.divide(d); }

  uint64_t value = 0;  // mantissa * 10^9
  uint16_t step = 0;   // power of 1000 applied to the mantissa

 private:
  void Normalize();
  // Stores a product or quotient that may not fit 64 bits by moving it up whole steps.
  void AssignScaled(double scaled);
};

inline constexpr MegaNumber MegaNumber::zero{};

}  // namespace game

template <>
struct std::hash<game::MegaNumber> {
  size_t operator()(const game::MegaNumber& n) const noexcept { return n.GetHashCode(); }
};
