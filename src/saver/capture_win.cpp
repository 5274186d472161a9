// The desktop snapshot: a memory DC holding a copy of the screen, scaled to the
// saver's area.
#include "saver/capture_win.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "common/handles_win.h"
#include "engine/rounding.h"

namespace pellow {
namespace {

// What a snapshot DC owns: its bitmap stays selected for the DC's whole life.
// Released in reverse order: the DC's first bitmap goes back in, the snapshot
// bitmap is deleted, then the DC.
struct Snapshot {
  UniqueDC dc;
  UniqueBitmap bitmap;
  SelectGuard selected;
};

std::vector<std::unique_ptr<Snapshot>>& Snapshots() {
  static std::vector<std::unique_ptr<Snapshot>> snapshots;
  return snapshots;
}

// A snapshot of the desktop `desk` read from the screen DC, scaled to rect; null
// when its bitmap or DC is refused.
std::unique_ptr<Snapshot> Take(HDC screen, const Rect32& rect, const RECT& desk, const SurfaceAllocator& surfaces) {
  const int32_t w = rect.right - rect.left + 1;
  const int32_t h = rect.bottom - rect.top + 1;

  std::unique_ptr<Snapshot> snap(new (std::nothrow) Snapshot);
  if (!snap) return nullptr;
  snap->bitmap = surfaces.CompatibleBitmap(screen, w, h);
  snap->dc.reset(::CreateCompatibleDC(screen));
  if (!snap->bitmap || !snap->dc) return nullptr;
  snap->selected = SelectGuard(snap->dc.get(), snap->bitmap.get());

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
  ::StretchBlt(snap->dc.get(), 0, 0, toW, toH, screen, desk.left, desk.top, dw, dh, SRCCOPY);
  return snap;
}

// Keeps `snap` as the snapshot named by dc, or, when there is none, leaves
// no snapshot at all.
void Keep(std::unique_ptr<Snapshot> snap, HDC& dc, BITMAP& info) {
  info = BITMAP{};
  dc = nullptr;
  if (!snap) return;
  ::GetObjectA(snap->bitmap.get(), sizeof info, &info);
  try {
    Snapshots().push_back(std::move(snap));
  } catch (const std::bad_alloc&) {
    info = BITMAP{};
    return;
  }
  dc = Snapshots().back()->dc.get();
}

}  // namespace

void CaptureDesktop(HDC& dc, BITMAP& info, const Rect32& rect) {
  CaptureDesktop(dc, info, rect, DesktopArea(), SystemSurfaces());
}

void CaptureDesktop(HDC& dc, BITMAP& info, const Rect32& rect, const RECT& desk,
                    const SurfaceAllocator& surfaces) {
  ReleaseSnapshot(dc);  // a second capture into the same variable replaces the first
  // The screen DC, read from the top-left corner of the whole desktop: with
  // several monitors the virtual screen, which starts left of or above the
  // primary monitor when one of them lies there.
  WindowDC screen(nullptr, ::GetDC(nullptr));
  Keep(Take(screen.get(), rect, desk, surfaces), dc, info);
}

void ExtendSnapshot(HDC& dc, BITMAP& info, POINT origin, const RECT& desk, const RECT& covered,
                    const SurfaceAllocator& surfaces) {
  // Without a snapshot the window shows black: a new one would only hold the
  // saver itself where it was. The saver goes on over black.
  if (dc == nullptr) return;
  const Rect32 rect{0, 0, desk.right - desk.left, desk.bottom - desk.top};
  std::unique_ptr<Snapshot> snap;
  {
    WindowDC screen(nullptr, ::GetDC(nullptr));
    snap = Take(screen.get(), rect, desk, surfaces);
  }
  if (snap) {
    // Where the window is, the screen shows the saver itself: the old
    // snapshot holds the desktop that lies there (its last column and row
    // are not the screen's).
    const RECT old{origin.x, origin.y, origin.x + info.bmWidth - 1, origin.y + info.bmHeight - 1};
    RECT keep{};
    if (::IntersectRect(&keep, &old, &covered))
      ::BitBlt(snap->dc.get(), keep.left - desk.left, keep.top - desk.top, keep.right - keep.left,
               keep.bottom - keep.top, dc, keep.left - origin.x, keep.top - origin.y, SRCCOPY);
  }
  ReleaseSnapshot(dc);
  Keep(std::move(snap), dc, info);
}

void PaintSnapshot(HDC dc, const BITMAP& info, HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  WindowDC windowDC = WindowDC::Whole(window);
  ::StretchBlt(windowDC.get(), 0, 0, client.right - client.left + 1, client.bottom - client.top + 1, dc, 0, 0,
               info.bmWidth, info.bmHeight, SRCCOPY);
}

void ReleaseSnapshot(HDC& dc) {
  if (dc == nullptr) return;
  auto& all = Snapshots();
  auto it = std::find_if(all.begin(), all.end(), [&](const auto& s) { return s->dc.get() == dc; });
  if (it != all.end()) all.erase(it);
  dc = nullptr;
}

}  // namespace pellow
