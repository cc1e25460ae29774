/*
 * Converts floats and doubles to and from text with strtod and fmt, reporting results in the
 * <charconv> result types. Reading first lets ScanNumber settle how much of the text belongs to
 * the number, then ParseWithStrtod converts just that part. Writing takes the digits from
 * ShortestDecimal, lays them out with both FixedText and ScientificText, and ShortestText copies
 * the chosen one into the caller's buffer. The public overloads only pick the type.
 */
#include "platform/core/Charconv.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

// `word` must be lower case, since only the text is folded. Text that ends before the word does is
// no match.
bool StartsNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
  }
  return true;
}

// The end of the longest prefix in from_chars' general format; `first` when there is none.
const char* ScanNumber(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // The longer word goes first: with "inf" tried first, "infinity" would stop after three letters.
  for (const char* word : {"infinity", "inf"}) {
    if (StartsNoCase(p, last, word)) return p + std::char_traits<char>::length(word);
  }
  if (StartsNoCase(p, last, "nan")) {
    p += 3;
    // "nan(chars)" with letters, digits and '_' inside.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      // Without the closing ')' the match falls back to the bare word, so "nan(12" ends after
      // "nan".
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  auto digits = [&](const char* q) {
    while (q != last && std::isdigit(static_cast<unsigned char>(*q))) ++q;
    return q;
  };
  const char* intEnd = digits(p);
  bool any = intEnd != p;
  p = intEnd;
  if (p != last && *p == '.') {
    const char* fracEnd = digits(p + 1);
    any = any || fracEnd != p + 1;
    p = fracEnd;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, while "." and "-" match
  // nothing.
  if (!any) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* expEnd = digits(q);
    // The exponent counts only when it has digits; "2e+" ends after the "2".
    if (expEnd != q) p = expEnd;
  }
  return p;
}

template <class T>
std::from_chars_result ParseWithStrtod(const char* first, const char* last, T& value) {
  const char* end = ScanNumber(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // The copy gives strtod its terminator and keeps it inside the scanned part: "0x10" scans as
  // "0", where strtod on the whole text would read hexadecimal 16.
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const T parsed =
      std::is_same_v<T, float> ? std::strtof(text.c_str(), &stop) : std::strtod(text.c_str(), &stop);
  // ERANGE alone is not enough to refuse, because strtod may also set it for a subnormal result
  // that is still usable. Only overflow to infinity or underflow to zero counts.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == T(0))) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

// `value` as its shortest digits and the exponent of the first: 1.25e3 is {"125", 3}.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

template <class T>
Decimal ShortestDecimal(T value) {
  // fmt writes the shortest digits that read back as `value`, in fixed or exponent form.
  const std::string text = fmt::format("{}", value);
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  int pointAt = -1;
  int exponent = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      pointAt = static_cast<int>(d.digits.size());
    } else if (c == 'e' || c == 'E') {
      exponent = std::atoi(text.c_str() + i + 1);
      break;
    } else {
      d.digits += c;
    }
  }
  if (pointAt < 0) pointAt = static_cast<int>(d.digits.size());
  // digits = d1 d2 ... with the point after position pointAt, times 10^exponent.
  std::size_t lead = 0;
  while (lead + 1 < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  // Each zero dropped from the front moves the point one place left. For "0.05" the digits "005"
  // with the point after 1 become "5" with the point at -1, so the exponent is -2.
  pointAt -= static_cast<int>(lead);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = d.digits == "0" ? 0 : pointAt - 1 + exponent;
  return d;
}

// Fixed notation as std::to_chars writes it: a whole number shows its exact digits (as printf's %f
// does), not the shortest digits padded with zeros.
template <class T>
std::string FixedText(const Decimal& d, T value) {
  std::string out = d.negative ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  // No digit falls behind the point: "125" with exponent 3 is 1250. `value` brings its own sign,
  // so `out` is not used here.
  if (d.exponent >= n - 1) {
    return fmt::format("{:.0f}", value);
  } else if (d.exponent >= 0) {
    // "125" with exponent 1 splits after two digits into "12.5".
    out += d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1));
    out += '.';
    out += d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
  } else {
    out += "0.";
    // Exponent -2 puts one zero after the point, making "0.05" from "5".
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
  }
  return out;
}

std::string ScientificText(const Decimal& d) {
  std::string out = d.negative ? "-" : "";
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out += d.digits.substr(1);
  }
  // The exponent has a sign and at least two digits, as in "1e+05".
  out += fmt::format("e{}{:02}", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return out;
}

template <class T>
std::to_chars_result ShortestText(char* first, char* last, T value) {
  std::string text;
  // NaN and infinity are handled first because their text has no digits to split. A NaN's sign
  // needs signbit, as comparing it with 0 is false.
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else {
    const Decimal d = ShortestDecimal(value);
    std::string fixed = FixedText(d, value);
    std::string scientific = ScientificText(d);
    // 10000 ties with "1e+04" at five characters and stays fixed; 100000 becomes "1e+05".
    text = scientific.size() < fixed.size() ? std::move(scientific) : std::move(fixed);
  }
  // A buffer that is too small is left unwritten. On success no terminator is added, so the caller
  // must use the returned end.
  if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result ToCharsShortest(char* first, char* last, float value) {
  return ShortestText(first, last, value);
}
std::to_chars_result ToCharsShortest(char* first, char* last, double value) {
  return ShortestText(first, last, value);
}

std::from_chars_result FromCharsWithStrtod(const char* first, const char* last, float& value) {
  return ParseWithStrtod(first, last, value);
}
std::from_chars_result FromCharsWithStrtod(const char* first, const char* last, double& value) {
  return ParseWithStrtod(first, last, value);
}

}  // namespace engine
