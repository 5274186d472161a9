#include "engine/strips.h"

#include "engine/rounding.h"

namespace pellow {

UncoveredStrips ComputeStrips(int32_t PrevX, int32_t PrevY, int32_t PosX, int32_t PosY, int32_t w, int32_t h) {
  // Differences in 64 bits: coordinates far apart must not overflow.
  const int64_t moveX = int64_t{PosX} - PrevX;
  const int64_t moveY = int64_t{PosY} - PrevY;
  auto clamp32 = [](int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
  };

  UncoveredStrips s;
  // Vertical strip: the side of the old box the sprite moved away from.
  if (moveX < 0) {
    s.vertical.x = AddWrap(PosX, w);
    s.vertical.width = clamp32(-moveX);
  } else if (moveX > 0) {
    s.vertical.x = PrevX;
    s.vertical.width = clamp32(moveX);
  } else {
    s.vertical.x = PrevX;
    s.vertical.width = 0;
  }
  s.vertical.y = PosY <= PrevY ? PrevY : PosY;
  s.vertical.height = clamp32(int64_t{h} - (moveY < 0 ? -moveY : moveY));

  // Horizontal strip: the whole width of the old box, above or below.
  s.horizontal.x = PrevX;
  s.horizontal.width = w;
  if (moveY < 0) {
    s.horizontal.y = AddWrap(PosY, h);
    s.horizontal.height = clamp32(-moveY);
  } else if (moveY > 0) {
    s.horizontal.y = PrevY;
    s.horizontal.height = clamp32(moveY);
  } else {
    s.horizontal.y = PrevY;
    s.horizontal.height = 0;
  }
  return s;
}

FrameOrigin FrameOriginOf(int32_t bmpIdx, int32_t xUnits, int32_t yUnits, int32_t SprtW, int32_t SprtH) {
  // A grid of no columns or rows has no frames: everything starts at 0.
  if (xUnits == 0 || yUnits == 0) return {};
  FrameOrigin o;
  o.SrcX = RoundToInt32((bmpIdx % xUnits) * (static_cast<double>(SprtW) / xUnits));
  o.SrcY = RoundToInt32((static_cast<double>(SprtH) / yUnits) * (bmpIdx / xUnits));
  return o;
}

int32_t NextFrame(int32_t bmpIdx, int32_t idxMin, int32_t idxMax) { return bmpIdx < idxMax ? bmpIdx + 1 : idxMin; }

}  // namespace pellow
