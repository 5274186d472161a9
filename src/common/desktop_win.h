// The area the full-screen saver covers, and where the surfaces that hold its
// pixels come from.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/handles_win.h"

namespace pellow {

// The desktop in screen coordinates: the desktop window's rectangle with one
// monitor, the virtual screen around all of them with several (it may start
// left of or above the primary monitor).
RECT DesktopArea();

// Where a window reads the desktop's area: DesktopArea, or what a test makes
// it report.
using DesktopAreaSource = std::function<RECT()>;

// Makes the bitmaps and pixel buffers that hold the saver's pixels: the
// desktop snapshot, the copy of the window the sprites are drawn on, their
// masks. On a huge desktop a 32-bit process may not get them: every one may be
// refused (null, or false), and the caller then draws without it.
// SystemSurfaces() asks GDI and the heap; a test passes one that refuses.
class SurfaceAllocator {
 public:
  virtual ~SurfaceAllocator() = default;
  // CreateCompatibleBitmap(dc, w, h).
  virtual UniqueBitmap CompatibleBitmap(HDC dc, int32_t w, int32_t h) const;
  // A monochrome w x h bitmap, no initial contents.
  virtual UniqueBitmap MonochromeBitmap(int32_t w, int32_t h) const;
  // CreateBitmapIndirect(bm) (bm.bmBits ignored: no initial contents).
  virtual UniqueBitmap BitmapLike(const BITMAP& bm) const;
  // A top-down 32-bit DIB section of w x h made for dc; its pixels in *bits
  // (null when refused).
  virtual UniqueBitmap Dib32Section(HDC dc, int32_t w, int32_t h, uint32_t** bits) const;
  // The n pixels at `from` copied into `out`; false, `out` empty, when there is
  // no room for them.
  virtual bool CopyPixels(const uint32_t* from, size_t n, std::vector<uint32_t>& out) const;
};

const SurfaceAllocator& SystemSurfaces();

}  // namespace pellow
