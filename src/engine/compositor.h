// Drawing sprite frames on pixels in memory: the same pixels the masked blits
// give, worked out on 32-bit pixel arrays, with the rectangles written
// reported so that only those reach the screen.
#pragma once
#include <cstdint>
#include <vector>

namespace pellow {

// A rectangle of pixels by its edges, right and bottom excluded (not the
// dialogs' PixelRect, which holds a size).
struct PixelBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const PixelBox&) const = default;
};

// The w x h block at (x, y); coordinates that do not fit in 32 bits are
// clamped (the block is then clipped by any surface anyway).
PixelBox BlockAt(int32_t x, int32_t y, int32_t w, int32_t h);
// The pixels in both; empty (all 0) when there are none.
PixelBox Intersect(const PixelBox& a, const PixelBox& b);
// The smallest rectangle holding both; an empty one counts for nothing.
PixelBox Bounds(const PixelBox& a, const PixelBox& b);

// A surface of 32-bit pixels, row by row from the top, `width` per row.
struct PixelPlane {
  uint32_t* px = nullptr;
  int32_t width = 0, height = 0;
  PixelBox Area() const { return PixelBox{0, 0, width, height}; }
};
struct ConstPixelPlane {
  const uint32_t* px = nullptr;
  int32_t width = 0, height = 0;
  PixelBox Area() const { return PixelBox{0, 0, width, height}; }
};

// A sprite bitmap ready to be laid over something, both arrays width x height:
// `mask` is all ones (at least in the colour bits) where the bitmap is
// transparent and 0 elsewhere, `colour` the bitmap with its transparent pixels
// 0. A pixel drawn over `under` is (under & mask) | colour.
struct MaskedImage {
  const uint32_t* mask = nullptr;
  const uint32_t* colour = nullptr;
  int32_t width = 0, height = 0;
};

// Lays the w x h block at (srcX, srcY) of `image` at (x, y) of `surface`. What
// shows through its transparent pixels is `under` at the same place: black
// where `under` has no pixel or is null. `under` may be the surface itself.
// Returns the pixels written (the block clipped to the surface). The block
// must lie inside the image.
PixelBox PaintMaskedBlock(PixelPlane surface, const ConstPixelPlane* under, const MaskedImage& image, int32_t srcX,
                          int32_t srcY, int32_t x, int32_t y, int32_t w, int32_t h);

// Copies the block `r` of `from` to the same place of `surface`, or fills it
// with black when `from` is null. Only pixels both surfaces have are written
// (a copy from a smaller surface leaves the rest as it was). Returns the
// pixels written.
PixelBox RestoreBlock(PixelPlane surface, const ConstPixelPlane* from, PixelBox r);

// One frame of a sprite, as it is drawn on the screen.
struct SpriteFrame {
  int32_t prevX = 0, prevY = 0;  // where the previous image is
  int32_t posX = 0, posY = 0;    // where this one goes
  int32_t width = 0, height = 0;
  int32_t srcX = 0, srcY = 0;  // the frame's block in the image
  bool tracers = false;        // lay it over what the surface shows, restore nothing
  bool blank = false;          // the background is black, not `background`
  // A step that will not be shown: only the strips of the old image are
  // restored, the image itself is left for a later frame (see
  // DrawSpriteFrame). Ignored with tracers.
  bool stripsOnly = false;
};

// What one frame wrote: the new image, then up to two restored strips (each
// the bounds of what was restored of it).
struct WrittenRects {
  PixelBox rects[3];
  int32_t count = 0;
  bool drewImage = false;  // the image was laid (not a step restoring strips only)
  PixelBox image;          // where, clipped to the surface
};

// Draws a frame on `surface` the way the masked blit does it on the screen:
// the image at its new place over `background` (black when blank; over the
// surface itself with tracers), then, when it moved and without tracers, the
// strips of the old image it no longer covers restored from `background` (in
// black when blank).
//
// Without tracers every pixel a step writes gets a value that does not depend
// on what the surface held, and whatever is not the background lies under the
// images of the last step. So steps that are never shown may restore only
// their strips (stripsOnly): after the next step drawn in full the surface
// holds exactly what drawing every step in full gives. (Where the background
// does not cover the surface the image is drawn anyway.)
//
// With `differs` the strips are restored only inside its rectangles: the
// caller knows that the surface shows the background everywhere else
// (BackgroundTracker).
WrittenRects DrawSpriteFrame(PixelPlane surface, const ConstPixelPlane& background, const MaskedImage& image,
                             const SpriteFrame& f, const std::vector<PixelBox>* differs = nullptr);

// Where a surface may show something other than the background its sprites
// restore: the last image of each sprite drawn there, once the surface is
// known to show the background everywhere else; anywhere until then, and
// again after something drew that leaves marks the sprites do not restore
// (tracers, another background, anything drawn outside DrawFrame). Restoring strips only
// where the surface may differ writes the same pixels, fewer of them: after
// steps not shown, the strips of the step drawn in full lie mostly where no
// image was drawn.
class BackgroundTracker {
 public:
  // A sprite drawing on the surface from now on: its number.
  int32_t AddSprite();
  // The surface shows only the background now (it was painted with it).
  void ShowsBackground();
  // Something drew there that the tracker does not follow.
  void Lost() { known_ = false; }
  bool Known() const { return known_; }

  // Draws frame `f` of sprite `sprite` as DrawSpriteFrame does, restoring
  // strips only where the surface may differ, and follows what it drew.
  WrittenRects DrawFrame(PixelPlane surface, const ConstPixelPlane& background, const MaskedImage& image,
                         const SpriteFrame& f, int32_t sprite);

 private:
  bool known_ = false;
  int blank_ = -1;                // the background the surface shows: black (1) or not (0), -1 not yet known
  std::vector<PixelBox> images_;  // the last image of each sprite
};

}  // namespace pellow
