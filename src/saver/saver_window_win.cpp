#include "saver/saver_window_win.h"

namespace pellow {

// The saver window arrives with the sprite engine; until then nothing opens.
HWND LoadSaverWindow() { return nullptr; }

}  // namespace pellow
