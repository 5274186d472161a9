// ssEngine: sprites made from a logo resource, and the logo cache.
#include "common/desktop_win.h"
#include "common/handles_win.h"
#include "engine/logo_cache_win.h"
#include "engine/paint_win.h"
#include "engine/random.h"
#include "engine/rounding.h"
#include "engine/sprite_impl_win.h"
#include "engine/sprite_win.h"

namespace pellow {
namespace {

// The one logo picture of the process and its resource number.
struct LogoCache {
  int32_t id = 0;
  UniqueBitmap picture;
  uint32_t loads = 0;
};

// Process-wide on purpose: the logo is a resource of the program itself, the
// same for every engine and every sprite, loaded once per resource number
// rather than once per sprite or per engine (the saver makes a new engine at
// each load), and released only at the end of the run.
LogoCache& Cache() {
  static LogoCache cache;
  return cache;
}

}  // namespace

int32_t LogoCacheID() { return Cache().id; }
HBITMAP LogoCachePicture() { return Cache().picture.get(); }
uint32_t LogoLoadCount() { return Cache().loads; }

void ReleaseLogoCache() {
  Cache().picture.reset();
  Cache().id = 0;
}

// The generator is not seeded here: it is seeded once per run, so sprites made
// in the same second still get draws of their own.
std::unique_ptr<ssSprite> ssEngine::CreateSprite(HWND Display, HDC hDisplay, const Rect32& area, int32_t ResID,
                                                 COLORREF MaskCol, int32_t picCount, int32_t xUnits, int32_t yUnits,
                                                 float& ScaleW, float& ScaleH, int32_t Idx) {
  float RatioX = 1.0f;
  float RatioY = 1.0f;
  // Window coordinates are pixels already: there is no scale mode to set.

  auto sprite = std::make_unique<ssSprite>();
  sprite->impl->surfaces = surfaces_;
  sprite->impl->canvases = canvases_;
  // Drawn on the window's client DC, held by the sprite for its life. Without
  // a window the caller sets DestHDC itself.
  if (Display != nullptr) {
    sprite->impl->windowDC = WindowDC::Client(Display);
    sprite->DestHDC = sprite->impl->windowDC.get();
  }

  // The whole area the saver covers in full-screen mode (every monitor), so
  // the display ratio stays 1 in full screen however many there are.
  const RECT desk = DesktopArea();
  sprite->ScreenW = desk.right - desk.left;
  sprite->ScreenH = desk.bottom - desk.top;

  LogoCache& cache = Cache();
  if (ResID != cache.id) {
    cache.id = ResID;
    cache.picture.reset(::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ResID)));
    ++cache.loads;
  }

  if (sprite->ScreenW != 0) RatioX = static_cast<float>(static_cast<double>(area.right - area.left) / sprite->ScreenW);
  if (sprite->ScreenH != 0) RatioY = static_cast<float>(static_cast<double>(area.bottom - area.top) / sprite->ScreenH);

  if (ScaleW == 0) ScaleW = 1.0f;
  if (ScaleH == 0) ScaleH = 1.0f;
  RatioX = ScaleW * RatioX;
  RatioY = ScaleH * RatioY;

  sprite->impl->bitmap = ScaleBitmap(sprite->DestHDC, cache.picture.get(), RatioX, RatioY);
  sprite->hBitmap = sprite->impl->bitmap.get();

  // The picture's own size in pixels, scaled like the bitmap.
  BITMAP picture{};
  ::GetObjectW(cache.picture.get(), sizeof picture, &picture);
  sprite->SprtW = RoundToInt32(static_cast<double>(picture.bmWidth) * RatioX);
  sprite->SprtH = RoundToInt32(static_cast<double>(picture.bmHeight) * RatioY);

  sprite->xUnits = xUnits;
  sprite->yUnits = yUnits;
  // A grid of no columns or rows has no frame to draw.
  sprite->uWidth = xUnits != 0 ? sprite->SprtW / xUnits : 0;
  sprite->uHeight = yUnits != 0 ? sprite->SprtH / yUnits : 0;

  sprite->idxMin = 0;
  sprite->idxMax = picCount - 1;
  sprite->bmpIdx = RoundToInt32((sprite->idxMax - sprite->idxMin) * static_cast<double>(Rnd()) + sprite->idxMin);

  sprite->hDisplayBack = hDisplay;
  sprite->MASKCOLOR = MaskCol;
  // From the size factors only, not from the display ratio.
  sprite->Mass = RoundToInt32(ScaleW * 100.0f * ScaleH);
  sprite->Index = Idx;
  return sprite;
}

}  // namespace pellow
