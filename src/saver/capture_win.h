// The desktop snapshot behind the sprites: taken once when the saver starts,
// painted into the saver window, released when it ends.
#pragma once
#include <windows.h>

#include "startup/globals.h"

namespace pellow {

// Memory DC holding the snapshot (the sprites' background surface) and the
// description of its bitmap; valid from the saver's load to its unload.
inline HDC SnapshotDC = nullptr;
inline BITMAP SnapshotInfo{};

// Copies the whole desktop into SnapshotDC, scaled to (right-left+1) x (bottom-top+1).
void CaptureDesktop(HDC& dc, BITMAP& info, const Rect32& rect);
// Stretches the snapshot over the window's client area.
void PaintSnapshot(HDC dc, const BITMAP& info, HWND window);
// Deletes the snapshot DC and its bitmap.
void ReleaseSnapshot(HDC& dc);

}  // namespace pellow
