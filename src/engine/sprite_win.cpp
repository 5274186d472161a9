// ssSprite: one logo that draws, moves and collides.
#include "engine/sprite_win.h"

#include "engine/motion.h"
#include "engine/paint_win.h"
#include "engine/sprite_impl_win.h"
#include "engine/strips.h"

namespace pellow {

ssSprite::ssSprite() : impl(std::make_unique<Impl>()) {}
ssSprite::~ssSprite() = default;

void ssSprite::AutoMove(const SpriteList& sprites) {
  DrawNext(X, Y);
  const bool collided = ResolveCollision(sprites);
  if (!collided) UpdatePosition();
}

int32_t ssSprite::DrawnX() const { return impl->PrevX; }
int32_t ssSprite::DrawnY() const { return impl->PrevY; }

bool ssSprite::CollisionTest(const ssSprite& Sprite) const { return pellow::CollisionTest(*this, Sprite); }

bool ssSprite::ResolveCollision(const SpriteList& sprites) { return pellow::ResolveCollision(sprites, *this); }

void ssSprite::UpdatePosition() { pellow::UpdatePosition(*this); }

void ssSprite::SurfacesChanged() {
  impl->blitter.Release();
  impl->composited.Reset();
}

void ssSprite::DrawNext(int32_t PosX, int32_t PosY) {
  const FrameOrigin src = FrameOriginOf(bmpIdx, xUnits, yUnits, SprtW, SprtH);
  auto advance = [&] {
    impl->PrevX = PosX;
    impl->PrevY = PosY;
    bmpIdx = NextFrame(bmpIdx, idxMin, idxMax);
  };

  // Without its own bitmap (refused) there is nothing to draw.
  if (hBitmap == nullptr) {
    advance();
    return;
  }
  // On the blank background the window shows black, not the snapshot; so it
  // does when there is no snapshot (refused on a huge desktop).
  const bool blank = Blank || hDisplayBack == nullptr;
  const SurfaceAllocator& surfaces = *impl->surfaces;

  // The saver's way: the same pixels worked out in memory, sent to the window
  // with the rest of the tick. Where that cannot be, the prepared blits, and
  // where their masks were refused, the plain routine.
  if (Path == DrawPath::Fast && impl->canvases != nullptr) {
    const SpriteFrame frame{impl->PrevX, impl->PrevY, PosX, PosY, uWidth, uHeight, src.SrcX, src.SrcY, TRACERS, blank};
    if (impl->composited.Draw(DestHDC, hDisplayBack, hBitmap, MASKCOLOR, frame, *impl->canvases, surfaces)) {
      advance();
      return;
    }
  }

  bool fast = Path != DrawPath::Literal;
  if (fast) {
    impl->blitter.Prepare(DestHDC, hBitmap, MASKCOLOR, uWidth, uHeight, surfaces);
    fast = impl->blitter.Ready();
  }

  // The frame at (PosX, PosY), its transparent pixels showing `back` (null:
  // what the window shows there) or black.
  auto paint = [&](HDC back, bool overBlack) {
    if (fast) {
      impl->blitter.Paint(PosX, PosY, src.SrcX, src.SrcY, back, overBlack);
    } else if (overBlack) {
      PaintTransparentOverBlack(DestHDC, hBitmap, MASKCOLOR, PosX, PosY, uWidth, uHeight, src.SrcX, src.SrcY);
    } else {
      PaintTransparent(DestHDC, hBitmap, MASKCOLOR, PosX, PosY, uWidth, uHeight, src.SrcX, src.SrcY, back);
    }
  };

  if (TRACERS) {
    // Nothing is restored: every image stays, and the new one shows the old
    // ones through its transparent pixels.
    paint(nullptr, false);
  } else {
    // Over black, the strips are restored in black too.
    const UncoveredStrips strips = ComputeStrips(impl->PrevX, impl->PrevY, PosX, PosY, uWidth, uHeight);
    paint(blank ? nullptr : hDisplayBack, blank);
    if (PosX != impl->PrevX || PosY != impl->PrevY) {
      for (const Strip& s : {strips.vertical, strips.horizontal}) {
        if (s.Empty()) continue;
        if (blank) {
          ::PatBlt(DestHDC, s.x, s.y, s.width, s.height, BLACKNESS);
        } else {
          ::BitBlt(DestHDC, s.x, s.y, s.width, s.height, hDisplayBack, s.x, s.y, SRCCOPY);
        }
      }
    }
  }

  advance();
}

}  // namespace pellow
