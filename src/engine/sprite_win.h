// ssEngine and ssSprite: the logos that fly. ssEngine makes sprites from a
// logo resource; each ssSprite moves, collides and draws itself.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/desktop_win.h"
#include "common/rect.h"
#include "engine/paint_win.h"

namespace pellow {

// Which way ssSprite::DrawNext draws: the saver's own (in memory where it can,
// with the prepared masks otherwise), the prepared masks at every frame, or
// the plain routine at every frame (for comparison and benchmarks).
enum class DrawPath { Fast, Prepared, Literal };

class ssSprite;
// The sprites of one running saver, walked in index order every tick; each
// collides with those of higher index in the same list.
using SpriteList = std::vector<std::unique_ptr<ssSprite>>;

class ssSprite {
 public:
  ssSprite();
  ~ssSprite();
  ssSprite(const ssSprite&) = delete;
  ssSprite& operator=(const ssSprite&) = delete;

  // One animation tick: draw at (X, Y), then collide with the sprites of higher
  // index in `sprites` (the list this sprite is in), or move and bounce when
  // there was no collision.
  void AutoMove(const SpriteList& sprites);

  // Draws the current frame with its top-left corner at (PosX, PosY) of
  // DestHDC over the background, restores the strips of the previous image it
  // no longer covers (nothing with TRACERS), then advances the frame.
  void DrawNext(int32_t PosX, int32_t PosY);
  // Where the last frame was drawn (or, in a step not shown, would have
  // been); (0, 0) before the first.
  int32_t DrawnX() const;
  int32_t DrawnY() const;
  // Does this sprite's box touch Sprite's? (Never its own.)
  bool CollisionTest(const ssSprite& Sprite) const;
  // Exchanges momentum with every touching sprite of higher index in
  // `sprites`; true when there was at least one.
  bool ResolveCollision(const SpriteList& sprites);
  // One step of motion with the bounce off [0, BdrX] x [0, BdrY].
  void UpdatePosition();
  // The window or the background surface changed (new size, new snapshot):
  // what the sprite made to draw on them is made again at its next frame.
  void SurfacesChanged();

  int32_t Index = 0;
  int32_t idxMin = 0, idxMax = 0;
  int32_t xUnits = 1, yUnits = 1;
  int32_t uWidth = 0, uHeight = 0;
  HDC DestHDC = nullptr;
  HBITMAP hBitmap = nullptr;   // owned by the sprite, deleted with it
  HDC hDisplayBack = nullptr;  // the background surface (the desktop snapshot)
  bool TRACERS = false;
  // The blank background: the window shows black, not the snapshot, and so
  // do the sprite's transparent pixels and the strips it uncovers.
  bool Blank = false;
  // How DrawNext draws; the saver always draws the fast way.
  DrawPath Path = DrawPath::Fast;
  COLORREF MASKCOLOR = 0;
  int32_t SprtW = 0, SprtH = 0;
  int32_t Mass = 0;
  int32_t X = 0, Y = 0;
  int32_t BdrX = 0, BdrY = 0;
  int32_t Dx = 0, Dy = 0;
  int32_t DDx = 1, DDy = 1;
  int32_t ScreenW = 0, ScreenH = 0;
  int32_t bmpIdx = 0;

  // The engine fills in the private drawing state.
  struct Impl;
  std::unique_ptr<Impl> impl;
};

class ssEngine {
 public:
  // The sprites it makes draw through `canvases` with surfaces from
  // `surfaces` (both must outlive them).
  explicit ssEngine(SpriteCanvases& canvases, const SurfaceAllocator& surfaces = SystemSurfaces())
      : canvases_(&canvases), surfaces_(&surfaces) {}

  // A new sprite of logo ResID scaled by ScaleW x ScaleH (a 0 factor becomes
  // 1.0, in the caller's variable too) and by the ratio of `area`, the area
  // the saver covers, to the screen.
  std::unique_ptr<ssSprite> CreateSprite(HWND Display, HDC hDisplay, const Rect32& area, int32_t ResID,
                                         COLORREF MaskCol, int32_t picCount, int32_t xUnits, int32_t yUnits,
                                         float& ScaleW, float& ScaleH, int32_t Idx);

 private:
  SpriteCanvases* canvases_;
  const SurfaceAllocator* surfaces_;
};

// Releases the cached logo picture (at the end of the run).
void ReleaseLogoCache();

}  // namespace pellow
