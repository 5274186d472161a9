// Floating point to 32-bit integers, the one way the program rounds.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace pellow {

// v rounded to the nearest integer, halves to the even neighbour (the default
// rounding mode). Values beyond the 32-bit range saturate and NaN gives 0, so
// no input makes the conversion undefined.
inline int32_t RoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

}  // namespace pellow
