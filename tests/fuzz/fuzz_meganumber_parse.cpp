// Parses arbitrary text as a stored large number and runs the arithmetic on it: no crash, no undefined
// conversion, and every result of arithmetic is normalised (or too large to be).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "QuietLog.h"
#include "game/archive/MegaNumber.h"

namespace {

using game::MegaNumber;

void CheckNormalised(const MegaNumber& n) {
  if (n.value == 0) {
    if (n.step != 0) std::abort();
    return;
  }
  const bool inRange = n.value >= MegaNumber::pow1000[3] && n.value < MegaNumber::pow1000[4];
  const bool tooLarge = n.value >= MegaNumber::pow1000[6] || n.step >= 65534;
  if (!inRange && !tooLarge) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietLog();
  const MegaNumber n = MegaNumber::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (MegaNumber::Parse(n.ToString()) != n) std::abort();
  (void)n.floatValue();

  double factor = 1.5;
  if (size >= sizeof factor) std::memcpy(&factor, data, sizeof factor);
  const MegaNumber other(static_cast<float>(factor), static_cast<uint16_t>(size));

  CheckNormalised(n + MegaNumber::zero);
  CheckNormalised(n + n);
  CheckNormalised(n + other);
  if ((n - n) != MegaNumber::zero) std::abort();
  (void)(n - other);
  (void)(other - n);
  // A factor without meaning (NaN, infinite, negative) leaves the number or gives zero.
  const MegaNumber product = n * factor;
  if (product != n) CheckNormalised(product);
  CheckNormalised(n * 1500.0);
  const MegaNumber quotient = n / factor;
  if (quotient != n) CheckNormalised(quotient);
  CheckNormalised(n / 3.0);
  return 0;
}
