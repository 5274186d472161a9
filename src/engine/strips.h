// The geometry of drawing a sprite frame: where the frame lies in the sprite
// bitmap, which frame comes next, and which strips of the previous image the
// new one leaves uncovered.
#pragma once
#include <cstdint>

namespace pellow {

// A block of pixels: top-left corner and size.
struct Strip {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Strip&) const = default;
};

// The two strips of the old box (PrevX, PrevY, w, h) that a box of the same
// size at (PosX, PosY) no longer covers: the vertical one on the side the
// sprite left, the horizontal one above or below. Either may be empty (width
// or height 0 or less) and, for a move larger than the sprite, may reach past
// the old box.
struct UncoveredStrips {
  Strip vertical;
  Strip horizontal;
};
UncoveredStrips ComputeStrips(int32_t PrevX, int32_t PrevY, int32_t PosX, int32_t PosY, int32_t w, int32_t h);

// Top-left corner of frame bmpIdx in a bitmap of SprtW x SprtH holding its
// frames in a grid of xUnits columns and yUnits rows, read row by row.
struct FrameOrigin {
  int32_t SrcX = 0, SrcY = 0;
};
FrameOrigin FrameOriginOf(int32_t bmpIdx, int32_t xUnits, int32_t yUnits, int32_t SprtW, int32_t SprtH);

// The frame after bmpIdx: one more, back to idxMin after idxMax.
int32_t NextFrame(int32_t bmpIdx, int32_t idxMin, int32_t idxMax);

}  // namespace pellow
