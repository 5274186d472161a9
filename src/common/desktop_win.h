// The area the full-screen saver covers.
#pragma once
#include <windows.h>

namespace pellow {

// The desktop in screen coordinates: the desktop window's rectangle with one
// monitor, the virtual screen around all of them with several (it may start
// left of or above the primary monitor).
RECT DesktopArea();

}  // namespace pellow
