// frmSSaver: the full-screen (or preview) window that animates the sprites.
#pragma once
#include <windows.h>

namespace pellow {

// Creates the saver window over ScreenRect and runs its load (snapshot,
// settings, sprites, timer). It is not shown yet: start-up places and shows it.
HWND LoadSaverWindow();

// The loaded saver window, or null.
HWND SaverWindow();

// Unloads the saver window (stops the animation, releases the sprites and the
// snapshot, restores the cursor and the system state). Nothing when none is
// loaded.
void UnloadSaverWindow();

// The animation timer's interval chosen at load, in ms (0 before a load).
int SaverTimerInterval();

}  // namespace pellow
