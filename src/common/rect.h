// A rectangle of pixels as the saver keeps it: four 32-bit signed integers.
#pragma once
#include <cstdint>

namespace pellow {

// Left, top, right, bottom, in pixels.
struct Rect32 {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

}  // namespace pellow
