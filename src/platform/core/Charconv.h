#pragma once
// std::from_chars and std::to_chars for every build. The page's C++ library (Emscripten's libc++ 13)
// has only their integer forms, so there the floating-point ones are made of other parts with the
// same results:
// - FromChars reads the same grammar (an optional '-', digits with an optional point and exponent,
//   "inf", "infinity", "nan") and converts it with strtod; invalid_argument when nothing matches,
//   result_out_of_range (value untouched) when the number does not fit.
// - ToChars writes the shortest text that reads back as the same value (fmt's shortest digits), in
//   fixed or exponent form, whichever is shorter, fixed on a tie.
#include <charconv>
#include <type_traits>

namespace engine {

// The page's way, built everywhere so that it is tested against the real std::from_chars.
std::from_chars_result FromCharsWithStrtod(const char* first, const char* last, float& value);
std::from_chars_result FromCharsWithStrtod(const char* first, const char* last, double& value);

// The page's way, built everywhere so that it is tested against the real std::to_chars.
std::to_chars_result ToCharsShortest(char* first, char* last, float value);
std::to_chars_result ToCharsShortest(char* first, char* last, double value);

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
  if constexpr (std::is_floating_point_v<T>) {
#ifdef __EMSCRIPTEN__
    return ToCharsShortest(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
  } else {
    return std::to_chars(first, last, value);
  }
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  if constexpr (std::is_floating_point_v<T>) {
#ifdef __EMSCRIPTEN__
    return FromCharsWithStrtod(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
  } else {
    return std::from_chars(first, last, value);
  }
}

}  // namespace engine
