// The engine's 32-bit integer arithmetic: rounding, and steps that wrap.
#pragma once
#include <cstdint>

#include "common/rounding.h"

namespace pellow {

// Integer steps of the motion with two's-complement wrap-around instead of
// undefined overflow (only absurd speeds or factors could get near it).
inline int32_t AddWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t MulWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t AbsWrap(int32_t a) { return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a; }
inline int32_t NegWrap(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

}  // namespace pellow
