/*
 * Finds the desktop area the saver covers and makes its bitmaps and pixel buffers through
 * SurfaceAllocator, whose methods return an empty handle or false when refused; SystemSurfaces
 * hands out one shared allocator that asks GDI and the heap.
 */
#include "common/desktop_win.h"

#include <new>

#include "common/dib_win.h"

namespace pellow {

RECT DesktopArea() {
  RECT r{};
  // With several monitors the virtual screen may start at negative coordinates, for example a left
  // of -1920 when a monitor lies left of the primary one.
  if (::GetSystemMetrics(SM_CMONITORS) > 1) {
    r.left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    r.top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    r.right = r.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    r.bottom = r.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  } else {
    ::GetWindowRect(::GetDesktopWindow(), &r);
  }
  return r;
}

UniqueBitmap SurfaceAllocator::CompatibleBitmap(HDC dc, int32_t w, int32_t h) const {
  return UniqueBitmap(::CreateCompatibleBitmap(dc, w, h));
}

UniqueBitmap SurfaceAllocator::MonochromeBitmap(int32_t w, int32_t h) const {
  return UniqueBitmap(::CreateBitmap(w, h, 1, 1, nullptr));
}

UniqueBitmap SurfaceAllocator::BitmapLike(const BITMAP& bm) const {
  BITMAP copy = bm;
  // Cleared so the new bitmap takes no initial contents from bm's pixels.
  copy.bmBits = nullptr;
  return UniqueBitmap(::CreateBitmapIndirect(&copy));
}

UniqueBitmap SurfaceAllocator::Dib32Section(HDC dc, int32_t w, int32_t h, uint32_t** bits) const {
  *bits = nullptr;
  const BITMAPINFO bi = Dib32Info(w, h);
  void* p = nullptr;
  UniqueBitmap dib(::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0));
  // A handle without pixels is dropped, so callers see a null bitmap and null *bits together.
  if (!dib || p == nullptr) return UniqueBitmap();
  *bits = static_cast<uint32_t*>(p);
  return dib;
}

bool SurfaceAllocator::CopyPixels(const uint32_t* from, size_t n, std::vector<uint32_t>& out) const {
  try {
    out.assign(from, from + n);
    return true;
  } catch (const std::bad_alloc&) {
    // Emptied and its capacity given back, so a refused copy leaves nothing held.
    out.clear();
    out.shrink_to_fit();
    return false;
  }
}

const SurfaceAllocator& SystemSurfaces() {
  // Made on the first call and shared by every later one.
  static const SurfaceAllocator system;
  return system;
}

}  // namespace pellow
