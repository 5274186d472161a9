// The desktop snapshot behind the sprites: taken when the saver starts (and
// again when the desktop changes size), painted into the saver window,
// released when it ends.
#pragma once
#include <windows.h>

#include "common/desktop_win.h"
#include "common/handles_win.h"
#include "common/rect.h"

namespace pellow {

// A snapshot: the memory DC holding it (the sprites' background surface), its
// bitmap, selected into the DC for the DC's whole life, and the bitmap's
// description. Empty (null DC, empty description) when there is none. The
// bitmap and the DC are released together, once: the DC's first bitmap goes
// back in, the snapshot's bitmap is deleted, then the DC.
class Snapshot {
 public:
  Snapshot() = default;
  // Selects `bitmap` into `dc` for the snapshot's life. Empty when either is
  // null.
  Snapshot(UniqueDC dc, UniqueBitmap bitmap);
  Snapshot(Snapshot&& o) noexcept;
  Snapshot& operator=(Snapshot&& o) noexcept;
  ~Snapshot() { reset(); }

  HDC dc() const { return dc_.get(); }
  const BITMAP& info() const { return info_; }
  explicit operator bool() const { return static_cast<bool>(dc_); }

  // Releases the snapshot: empty afterwards. Nothing when it is empty.
  void reset();

 private:
  UniqueDC dc_;
  UniqueBitmap bitmap_;
  SelectGuard selected_;
  BITMAP info_{};
};

// A snapshot of the whole desktop, scaled to (right-left+1) x (bottom-top+1).
Snapshot CaptureDesktop(const Rect32& rect);
// The same with the desktop's area (screen coordinates) and the surfaces given.
// Empty when the snapshot's bitmap is refused: the saver then draws over black.
Snapshot CaptureDesktop(const Rect32& rect, const RECT& desk, const SurfaceAllocator& surfaces);

// The desktop changed while the saver's window covered `covered` (screen
// coordinates), with `snap` taken one to one from `origin` onwards: `snap`
// becomes a snapshot of the desktop `desk` one to one, as CaptureDesktop takes
// it, with the screen's pixels where the desktop shows and the old snapshot's
// where the window hides it; the old one is released. Refused: empty. An empty
// snapshot stays empty.
void ExtendSnapshot(Snapshot& snap, POINT origin, const RECT& desk, const RECT& covered,
                    const SurfaceAllocator& surfaces);

// Stretches the snapshot over the window's client area.
void PaintSnapshot(const Snapshot& snap, HWND window);

}  // namespace pellow
