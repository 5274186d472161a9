// Checking a form's layout at a given DPI, and moving a form to a monitor of
// another DPI the way the system does: WM_GETDPISCALEDSIZE asks the form for
// its size there, then WM_DPICHANGED gives it the new DPI and the rectangle to
// take. Wine scales no window per monitor, so the messages are sent here.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "common/control_table_win.h"
#include "common/forms_win.h"
#include "common/twips.h"

namespace pellow {

inline void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}

namespace testing {

// The usual monitor scalings: 100, 125, 150 and 200 %.
inline constexpr int kMonitorDpis[] = {96, 120, 144, 192};

// A control where its form's table puts it, and the font it asks for.
struct PlacedControl {
  const char* name;
  const char* inside;             // the picture box it lies in; null: the form's client area
  TwipsRect twips;                // in the client area of that window
  const wchar_t* face = nullptr;  // null: no font of its own to check (sliders, up-downs)
  double points = 0;
  bool bold = false;
};
inline constexpr wchar_t kDialogFace[] = L"MS Sans Serif";

// A window's rectangle in the client coordinates of `relative_to`.
inline PixelRect PixelsIn(HWND relative_to, HWND h) {
  RECT r{};
  ::GetWindowRect(h, &r);
  ::MapWindowPoints(nullptr, relative_to, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline LOGFONTW FontOf(HWND control) {
  LOGFONTW lf{};
  auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  EXPECT_EQ(::GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf)) << "no font";
  return lf;
}

// Each control lies where its twips fall at `dpi` and writes with its font
// made for `dpi`.
inline void ExpectLayoutAt(HWND form, int dpi, std::span<const PlacedControl> placed) {
  for (const PlacedControl& c : placed) {
    HWND h = ControlNamed(form, c.name);
    ASSERT_NE(h, nullptr) << c.name;
    HWND in = c.inside ? ControlNamed(form, c.inside) : form;
    EXPECT_EQ(PixelsIn(in, h), TwipsToPixels(c.twips, dpi)) << c.name << " at " << dpi << " DPI";
    if (!c.face) continue;
    const LOGFONTW lf = FontOf(h);
    EXPECT_EQ(lf.lfHeight, FontHeightForDpi(c.points, dpi)) << c.name << " at " << dpi << " DPI";
    EXPECT_EQ(std::wstring(lf.lfFaceName), c.face) << c.name;
    EXPECT_EQ(lf.lfWeight, c.bold ? FW_BOLD : FW_NORMAL) << c.name;
  }
}

inline BOOL CALLBACK CollectFont(HWND h, LPARAM lp) {
  auto* fonts = reinterpret_cast<std::vector<HFONT>*>(lp);
  auto font = reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0));
  if (font && std::find(fonts->begin(), fonts->end(), font) == fonts->end()) fonts->push_back(font);
  return TRUE;
}

// The fonts the form's controls write with, each once.
inline std::vector<HFONT> FontsOf(HWND form) {
  std::vector<HFONT> fonts;
  ::EnumChildWindows(form, CollectFont, reinterpret_cast<LPARAM>(&fonts));
  return fonts;
}

// The size the form asks for at `dpi` (WM_GETDPISCALEDSIZE); nothing changes.
inline SIZE ScaledSizeAt(HWND form, int dpi) {
  RECT r{};
  ::GetWindowRect(form, &r);
  SIZE size{r.right - r.left, r.bottom - r.top};  // what the system would keep otherwise
  EXPECT_TRUE(::SendMessageW(form, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi), reinterpret_cast<LPARAM>(&size)))
      << "the form gives its own size at " << dpi << " DPI";
  return size;
}

// The form dragged onto a monitor of `dpi`: it is told the new DPI and the
// rectangle the system suggests there, at the size it asked for. Returns
// that rectangle.
inline RECT MoveToMonitorOfDpi(HWND form, int dpi, POINT at) {
  const SIZE size = ScaledSizeAt(form, dpi);
  RECT suggested{at.x, at.y, at.x + size.cx, at.y + size.cy};
  ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  PumpMessages();
  return suggested;
}

// The form moved to monitors of 120, 144, 192 and back to 96 DPI: each time
// it takes the suggested rectangle, its controls lie where the table puts
// them at the new DPI with fonts made for it, and the fonts of the previous
// DPI are gone.
inline void ExpectRelayoutOnEveryDpiChange(HWND form, std::span<const PlacedControl> placed) {
  int x = 20;
  for (int dpi : {120, 144, 192, 96}) {
    SCOPED_TRACE(::testing::Message() << "moved to a monitor of " << dpi << " DPI");
    const std::vector<HFONT> before = FontsOf(form);
    ASSERT_FALSE(before.empty());
    const RECT suggested = MoveToMonitorOfDpi(form, dpi, POINT{x += 30, 10});
    RECT now{};
    ::GetWindowRect(form, &now);
    EXPECT_TRUE(::EqualRect(&now, &suggested))
        << "window " << now.left << "," << now.top << " " << now.right << "," << now.bottom;
    ExpectLayoutAt(form, dpi, placed);
    for (HFONT old : before) EXPECT_EQ(::GetObjectType(old), 0u) << "a font of the previous DPI is still alive";
    for (HFONT font : FontsOf(form)) EXPECT_EQ(::GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  }
}

}  // namespace testing
}  // namespace pellow
