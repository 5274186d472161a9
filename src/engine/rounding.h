// Conversions from floating point to the engine's 32-bit integers.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace pellow {

// v rounded to the nearest integer, halves to the even neighbour (the default
// rounding mode). Values beyond the 32-bit range saturate and NaN gives 0:
// neither happens with the saver's sizes and speeds, but no input may make the
// conversion undefined.
inline int32_t Nearest(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// Integer steps of the motion with two's-complement wrap-around instead of
// undefined overflow (only absurd speeds or factors could get near it).
inline int32_t AddWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t MulWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t AbsWrap(int32_t a) {
  return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a;
}
inline int32_t NegWrap(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

}  // namespace pellow
