// ssEngine and ssSprite: the logos that fly. ssEngine makes sprites from a
// logo resource; each ssSprite moves, collides and draws itself.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/desktop_win.h"
#include "common/rect.h"

namespace pellow {

// The canvases of one saver's sprites (their state is still the engine's own
// here: the shape the saver is written against).
class SpriteCanvases {};

class ssSprite;
// The sprites of one running saver, walked in index order every tick.
using SpriteList = std::vector<std::unique_ptr<ssSprite>>;

class ssSprite {
 public:
  ssSprite();
  ~ssSprite();
  ssSprite(const ssSprite&) = delete;
  ssSprite& operator=(const ssSprite&) = delete;

  // One animation tick: draw at (X, Y), then collide with the sprites of higher
  // index, or move and bounce when there was no collision.
  void AutoMove();
  void AutoMove(const SpriteList& sprites);  // colliding with those of `sprites`

  // Draws the current frame with its top-left corner at (PosX, PosY) of
  // DestHDC over the background, restores the strips of the previous image it
  // no longer covers (nothing with TRACERS), then advances the frame.
  void DrawNext(int32_t PosX, int32_t PosY);
  // Does this sprite's box touch Sprite's? (Never its own.)
  bool CollisionTest(const ssSprite& Sprite) const;
  // Exchanges momentum with every touching sprite of higher index in Sprites;
  // true when there was at least one.
  bool ResolveCollision();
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
  bool Blank = false;  // the blank background: black where no sprite is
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

// The sprites of the running saver, walked in index order every tick.
inline std::vector<std::unique_ptr<ssSprite>> Sprites;

class ssEngine {
 public:
  // The sprites it makes draw with surfaces from `surfaces` (which must outlive
  // them).
  explicit ssEngine(const SurfaceAllocator& surfaces = SystemSurfaces()) : surfaces_(&surfaces) {}
  explicit ssEngine(SpriteCanvases&, const SurfaceAllocator& surfaces = SystemSurfaces()) : surfaces_(&surfaces) {}

  // A new sprite of logo ResID scaled by ScaleW x ScaleH (a 0 factor becomes
  // 1.0, in the caller's variable too) and by the ratio of the saver's area to
  // the screen.
  std::unique_ptr<ssSprite> CreateSprite(HWND Display, HDC hDisplay, int32_t ResID, COLORREF MaskCol,
                                         int32_t picCount, int32_t xUnits, int32_t yUnits, float& ScaleW,
                                         float& ScaleH, int32_t Idx);
  // The same for a saver covering `area`.
  std::unique_ptr<ssSprite> CreateSprite(HWND Display, HDC hDisplay, const Rect32& area, int32_t ResID,
                                         COLORREF MaskCol, int32_t picCount, int32_t xUnits, int32_t yUnits,
                                         float& ScaleW, float& ScaleH, int32_t Idx);

 private:
  const SurfaceAllocator* surfaces_;
};

// Releases the cached logo picture (at the end of the run).
void ReleaseLogoCache();

}  // namespace pellow
