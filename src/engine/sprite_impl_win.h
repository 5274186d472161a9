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
  // Masks and work bitmap of the prepared blits, made at their first frame.
  // Declared after the bitmap: freed before the bitmap they were made from.
  MaskedBlitter blitter;
  // The masks as pixels and the shared canvas of the drawing in memory.
  CompositedSprite composited;
  // Where the surfaces of the two above come from.
  const SurfaceAllocator* surfaces = &SystemSurfaces();
  // The canvases the drawing in memory goes through (the engine's); without
  // them the sprite draws with its prepared masks.
  SpriteCanvases* canvases = nullptr;
};

}  // namespace pellow
