// The desktop snapshot behind the sprites: taken when the saver starts (and
// again when the desktop changes size), painted into the saver window,
// released when it ends.
#pragma once
#include <windows.h>

#include "common/desktop_win.h"
#include "common/rect.h"
#include "store/globals.h"

namespace pellow {

// Memory DC holding the snapshot (the sprites' background surface) and the
// description of its bitmap; valid from the saver's load to its unload.
inline HDC SnapshotDC = nullptr;
inline BITMAP SnapshotInfo{};

// Copies the whole desktop into SnapshotDC, scaled to (right-left+1) x (bottom-top+1).
void CaptureDesktop(HDC& dc, BITMAP& info, const Rect32& rect);
// The same with the desktop's area (screen coordinates) and the surfaces given.
// When the snapshot's bitmap is refused, dc is null and info empty: there is
// no snapshot, and the saver draws over black.
void CaptureDesktop(HDC& dc, BITMAP& info, const Rect32& rect, const RECT& desk, const SurfaceAllocator& surfaces);

// The desktop changed while the saver's window covered `covered` (screen
// coordinates), with the snapshot in dc taken one to one from `origin`
// onwards: a new snapshot of the desktop `desk` one to one, as CaptureDesktop
// takes it, with the screen's pixels where the desktop shows and the old
// snapshot's where the window hides it. The old one is released. Refused: dc
// null, as above. Without an old snapshot (dc null) there stays none.
void ExtendSnapshot(HDC& dc, BITMAP& info, POINT origin, const RECT& desk, const RECT& covered,
                    const SurfaceAllocator& surfaces);

// Stretches the snapshot over the window's client area.
void PaintSnapshot(HDC dc, const BITMAP& info, HWND window);
// Deletes the snapshot DC and its bitmap.
void ReleaseSnapshot(HDC& dc);

}  // namespace pellow
