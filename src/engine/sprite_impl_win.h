// The private side of ssSprite: what it owns and what it remembers between
// two frames.
#pragma once
#include <cstdint>

#include "common/handles_win.h"
#include "engine/paint_win.h"
#include "engine/sprite_win.h"

namespace pellow {

struct ssSprite::Impl {
  // Where the sprite was last drawn; (0, 0) before its first frame.
  int32_t PrevX = 0;
  int32_t PrevY = 0;
  // The scaled logo that hBitmap names, deleted with the sprite.
  UniqueBitmap bitmap;
  // The window's DC that DestHDC names, given back with the sprite.
  WindowDC windowDC;
  // Masks and work bitmap of the fast path, made at the first frame. Declared
  // last: freed before the bitmap it was made from.
  MaskedBlitter blitter;
};

}  // namespace pellow
