// The user's wallpaper as the saver's background, for when the saver runs on
// a desktop of its own (the system's "Screen-saver" desktop, where a copy of
// the screen shows nothing of the user's): which desktop this is, what the
// user set, the image decoded by the Windows Imaging Component, and all of it
// drawn into a snapshot the way Windows draws its desktop.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/desktop_win.h"
#include "common/rect.h"
#include "saver/capture_win.h"
#include "saver/wallpaper_layout.h"

namespace pellow {

// The calling thread's desktop is the user's own ("Default"). False on any
// other (the secure screen-saver desktop) and when its name cannot be read.
bool OnDefaultDesktop();

// One monitor (screen coordinates) and the image shown on it (empty: none).
struct MonitorWallpaper {
  ScreenBox monitor;
  std::wstring image;
};

// What the user's desktop shows: an image per monitor (the same one on every
// monitor where the system has only one), how it is laid, and the colour
// where it does not reach. For span, the first monitor's image goes over all.
struct WallpaperScene {
  std::vector<MonitorWallpaper> monitors;
  WallpaperStyle style = WallpaperStyle::Center;
  COLORREF background = RGB(0, 0, 0);
};

// The user's desktop: per monitor through IDesktopWallpaper where the system
// has it and it answers; otherwise the image SystemParametersInfo names, laid
// per "Control Panel\Desktop" "WallpaperStyle" and "TileWallpaper", on every
// monitor, and the colour "Control Panel\Colors" "Background" (the system's
// desktop colour when that is not three numbers).
WallpaperScene ReadWallpaperScene();

// An image decoded to top-down 32-bit BGRX pixels; empty (0 x 0) when the
// file is missing, unreadable, not an image or too large to hold.
struct DecodedImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};
DecodedImage DecodeImage(const std::wstring& path);

// A snapshot of (right-left+1) x (bottom-top+1) pixels whose (0, 0) is the
// desktop's top-left corner `desk` (screen coordinates), showing `scene` one
// to one. Empty when its bitmap is refused.
Snapshot DrawWallpaper(const Rect32& rect, const RECT& desk, const WallpaperScene& scene,
                       const SurfaceAllocator& surfaces);

// The full-screen saver's background: on the user's desktop a copy of the
// screen (CaptureDesktop); on a desktop of its own, where the screen shows
// nothing of the user's, or when the copy is refused, the user's wallpaper,
// and `wallpaper` is then set. The preview (full_screen false) always copies
// the screen: it runs inside the settings on the user's desktop.
Snapshot TakeBackground(bool full_screen, const Rect32& rect, const RECT& desk, const SurfaceAllocator& surfaces,
                        bool& wallpaper);

}  // namespace pellow
