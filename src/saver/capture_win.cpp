// The desktop snapshot: a memory DC holding a copy of the screen, scaled to the
// saver's area.
#include "saver/capture_win.h"

#include <utility>

#include "common/rounding.h"

namespace pellow {

Snapshot::Snapshot(UniqueDC dc, UniqueBitmap bitmap) {
  if (!dc || !bitmap) return;
  dc_ = std::move(dc);
  bitmap_ = std::move(bitmap);
  selected_ = SelectGuard(dc_.get(), bitmap_.get());
  ::GetObjectA(bitmap_.get(), sizeof info_, &info_);
}

Snapshot::Snapshot(Snapshot&& o) noexcept
    : dc_(std::move(o.dc_)),
      bitmap_(std::move(o.bitmap_)),
      selected_(std::move(o.selected_)),
      info_(std::exchange(o.info_, BITMAP{})) {}

Snapshot& Snapshot::operator=(Snapshot&& o) noexcept {
  if (this != &o) {
    reset();
    dc_ = std::move(o.dc_);
    bitmap_ = std::move(o.bitmap_);
    selected_ = std::move(o.selected_);
    info_ = std::exchange(o.info_, BITMAP{});
  }
  return *this;
}

void Snapshot::reset() {
  selected_.reset();
  bitmap_.reset();
  dc_.reset();
  info_ = BITMAP{};
}

namespace {

// A snapshot of the desktop `desk` read from the screen DC, scaled to rect;
// empty when its bitmap or DC is refused.
Snapshot Take(HDC screen, const Rect32& rect, const RECT& desk, const SurfaceAllocator& surfaces) {
  const int32_t w = rect.right - rect.left + 1;
  const int32_t h = rect.bottom - rect.top + 1;

  UniqueBitmap bitmap = surfaces.CompatibleBitmap(screen, w, h);
  UniqueDC dc(::CreateCompatibleDC(screen));
  Snapshot snap(std::move(dc), std::move(bitmap));
  if (!snap) return snap;

  // The whole desktop is taken as (right - left + 1) x (bottom - top + 1)
  // pixels, one more than the screen has each way, drawn onto w x h. A copy
  // reaching past the screen comes out all black under Wine, so only the
  // screen's own pixels are read, onto the part of the snapshot they map to at
  // that same scale: in full-screen mode (w = screen width + 1) a one-to-one
  // copy leaving the last column and row black, in the preview the whole
  // desktop shrunk to (almost exactly) the host's area.
  const int32_t dw = desk.right - desk.left, dh = desk.bottom - desk.top;
  const int32_t toW = RoundToInt32(static_cast<double>(w) * dw / (dw + 1));
  const int32_t toH = RoundToInt32(static_cast<double>(h) * dh / (dh + 1));
  ::StretchBlt(snap.dc(), 0, 0, toW, toH, screen, desk.left, desk.top, dw, dh, SRCCOPY);
  return snap;
}

}  // namespace

Snapshot CaptureDesktop(const Rect32& rect) { return CaptureDesktop(rect, DesktopArea(), SystemSurfaces()); }

Snapshot CaptureDesktop(const Rect32& rect, const RECT& desk, const SurfaceAllocator& surfaces) {
  // The screen DC, read from the top-left corner of the whole desktop: with
  // several monitors the virtual screen, which starts left of or above the
  // primary monitor when one of them lies there.
  WindowDC screen(nullptr, ::GetDC(nullptr));
  return Take(screen.get(), rect, desk, surfaces);
}

void ExtendSnapshot(Snapshot& snap, POINT origin, const RECT& desk, const RECT& covered,
                    const SurfaceAllocator& surfaces) {
  // Without a snapshot the window shows black: a new one would only hold the
  // saver itself where it was. The saver goes on over black.
  if (!snap) return;
  const Rect32 rect{0, 0, desk.right - desk.left, desk.bottom - desk.top};
  Snapshot extended;
  {
    WindowDC screen(nullptr, ::GetDC(nullptr));
    extended = Take(screen.get(), rect, desk, surfaces);
  }
  if (extended) {
    // Where the window is, the screen shows the saver itself: the old
    // snapshot holds the desktop that lies there (its last column and row
    // are not the screen's).
    const BITMAP& info = snap.info();
    const RECT old{origin.x, origin.y, origin.x + info.bmWidth - 1, origin.y + info.bmHeight - 1};
    RECT keep{};
    if (::IntersectRect(&keep, &old, &covered))
      ::BitBlt(extended.dc(), keep.left - desk.left, keep.top - desk.top, keep.right - keep.left,
               keep.bottom - keep.top, snap.dc(), keep.left - origin.x, keep.top - origin.y, SRCCOPY);
  }
  snap = std::move(extended);
}

void PaintSnapshot(const Snapshot& snap, HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  WindowDC windowDC = WindowDC::Whole(window);
  ::StretchBlt(windowDC.get(), 0, 0, client.right - client.left + 1, client.bottom - client.top + 1, snap.dc(), 0, 0,
               snap.info().bmWidth, snap.info().bmHeight, SRCCOPY);
}

}  // namespace pellow
