// Changes the display's resolution the way the display settings do, for the
// end-to-end tests (under Wine: inside a virtual desktop, whose size follows).
//
//   screenmode            the primary display's size: W H
//   screenmode W H        switches to W x H; prints ChangeDisplaySettingsEx's result (0: done)
//   screenmode at X Y     the top-level window a click at X, Y (screen) goes to: its hwnd, 0 for none
//   screenmode pixels X Y [X Y...]  the colour on the screen at each point, RRGGBB, one a line
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "at") == 0) {
    const POINT p{std::atoi(argv[2]), std::atoi(argv[3])};
    HWND w = WindowFromPoint(p);
    if (w != nullptr) w = GetAncestor(w, GA_ROOT);
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(w)));
    return 0;
  }
  if (argc >= 4 && argc % 2 == 0 && std::strcmp(argv[1], "pixels") == 0) {
    HDC screen = GetDC(nullptr);
    for (int i = 2; i + 1 < argc; i += 2) {
      const COLORREF c = GetPixel(screen, std::atoi(argv[i]), std::atoi(argv[i + 1]));
      std::printf("%02X%02X%02X\n", GetRValue(c), GetGValue(c), GetBValue(c));
    }
    ReleaseDC(nullptr, screen);
    return 0;
  }
  if (argc == 3) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(std::atoi(argv[1]));
    mode.dmPelsHeight = static_cast<DWORD>(std::atoi(argv[2]));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    std::printf("%ld\n", result);
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
  }
  std::printf("%d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return 0;
}
