// frmSSaver: the full-screen (or preview) window that animates the sprites.
#pragma once
#include <windows.h>

namespace pellow {

// Creates the saver window and runs its load (snapshot, settings, sprites,
// timer). It is not shown yet: start-up places and shows it.
HWND LoadSaverWindow();

}  // namespace pellow
