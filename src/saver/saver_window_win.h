// frmSSaver: the full-screen (or preview) window that animates the sprites.
#pragma once
#include <windows.h>

#include "common/desktop_win.h"

namespace pellow {

// What the saver window asks about the display: where the desktop lies (read
// again whenever the display changes) and where its surfaces come from. The
// system's by default; tests pass stand-ins, which must outlive the window.
struct SaverDisplay {
  DesktopAreaSource desktopArea = DesktopArea;
  const SurfaceAllocator* surfaces = &SystemSurfaces();
};

// Creates the saver window over ScreenRect and runs its load (snapshot,
// settings, sprites, timer). It is not shown yet: start-up places and shows it.
HWND LoadSaverWindow(const SaverDisplay& display = {});

// The loaded saver window, or null.
HWND SaverWindow();

// Unloads the saver window (stops the animation, releases the sprites and the
// snapshot, restores the cursor and the system state). Nothing when none is
// loaded.
void UnloadSaverWindow();

// The animation timer's interval chosen at load, in ms (0 before a load).
int SaverTimerInterval();

}  // namespace pellow
