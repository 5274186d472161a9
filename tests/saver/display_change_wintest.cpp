// The full-screen saver when the display changes under it, and on a desktop
// too large for its surfaces.
//
// Wine on Xvfb tells running programs nothing when a monitor is added or the
// screen is resized (tests/e2e/saver_display.sh shows a real change, delivered
// by Wine's virtual desktop). Here the desktop-area routine the saver reads is
// a stand-in that reports the new desktop, and the test sends the message the
// system would send.
#include <functional>

#include "engine/rounding.h"
#include "engine/surfaces_win.h"
#include "saver/saver_harness_win.h"

namespace pellow::testing {
namespace {

constexpr COLORREF kMarker = RGB(250, 10, 240);

class DisplayChangeTest : public SaverTest {
 protected:
  SaverDisplay Display(const SurfaceAllocator& surfaces = SystemSurfaces()) {
    return SaverDisplay{[this] { return area_; }, &surfaces};
  }
  // Every sprite's box at least partly on the desktop.
  static bool AllInside(const SpriteList& sprites, int32_t w, int32_t h) {
    for (const auto& sp : sprites)
      if (sp->X < -sp->uWidth || sp->Y < -sp->uHeight || sp->X >= w || sp->Y >= h) return false;
    return true;
  }

  RECT area_ = DesktopArea();  // what the desktop-area routine reports
};

struct Change {
  const char* name;
  RECT (*area)(const RECT& desk);              // the new desktop, from the old one
  void (*tell)(HWND saver, const RECT& area);  // what tells the saver
  int64_t limit;                               // the largest surface given (pixels)
};

void DisplayChange(HWND w, const RECT& a) {
  ::SendMessageW(w, WM_DISPLAYCHANGE, 32, MAKELPARAM(a.right - a.left, a.bottom - a.top));
}

// clang-format off
const Change kChanges[] = {
    {"a monitor added left of the others, taller",
     [](const RECT& d) { return RECT{d.left - 300, d.top, d.right, d.bottom + 100}; }, DisplayChange, 1 << 30},
    {"a smaller resolution", [](const RECT& d) { return RECT{d.left, d.top, d.left + 400, d.top + 300}; },
     DisplayChange, 1 << 30},
    {"a monitor added above, another scale",
     [](const RECT& d) { return RECT{d.left, d.top - 50, d.right + 200, d.bottom}; },
     [](HWND w, const RECT&) {
       RECT suggested{0, 0, 200, 100};  // for a window that follows the scale; the saver covers the desktop
       ::SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
     },
     1 << 30},
    {"the window made smaller by someone", [](const RECT& d) { return d; },
     [](HWND w, const RECT& a) {
       ::SetWindowPos(w, nullptr, a.left + 100, a.top + 100, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
     },
     1 << 30},
    {"a larger desktop without room for its snapshot",
     [](const RECT& d) { return RECT{d.left, d.top, d.right + 640, d.bottom}; }, DisplayChange,
     int64_t{1025} * 769 + 1},
};
// clang-format on

TEST_F(DisplayChangeTest, AProtectedSaverCoversTheNewDesktopAndGoesOn) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    const test::Refusing surfaces(c.limit);
    area_ = DesktopArea();
    SettingsRecord s = PlainSettings();
    s.PassActif = true;
    s.PassMot = "abc";
    s.RefreshRate = 100;
    HWND w = LoadFullScreen(s, true, Display(surfaces));
    ASSERT_NE(w, nullptr);
    const SaverState& st = State(w);
    ASSERT_NE(st.snapshot.dc(), nullptr);

    // A pixel of the desktop the window hides, at (150, 150) of the snapshot.
    const RECT old = area_;
    ::SetPixel(st.snapshot.dc(), 150, 150, kMarker);
    const POINT marked{old.left + 150, old.top + 150};

    area_ = c.area(old);
    const int32_t aw = area_.right - area_.left, ah = area_.bottom - area_.top;
    c.tell(w, area_);
    Pump();

    ASSERT_TRUE(::IsWindow(w)) << "the saver goes on";
    RECT r{};
    ::GetWindowRect(w, &r);
    EXPECT_TRUE(::EqualRect(&r, &area_)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_TRUE(::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(st.area.left, 0);
    EXPECT_EQ(st.area.top, 0);
    EXPECT_EQ(st.area.right, aw);
    EXPECT_EQ(st.area.bottom, ah);

    if (c.limit < int64_t{aw + 1} * (ah + 1)) {
      // No room: no snapshot, the sprites draw over black.
      EXPECT_EQ(st.snapshot.dc(), nullptr);
      EXPECT_GT(surfaces.refused, 0);
    } else {
      ASSERT_NE(st.snapshot.dc(), nullptr);
      EXPECT_EQ(st.snapshot.info().bmWidth, aw + 1);
      EXPECT_EQ(st.snapshot.info().bmHeight, ah + 1);
      // What the window hid comes from the old snapshot, where it lies now.
      EXPECT_EQ(::GetPixel(st.snapshot.dc(), marked.x - area_.left, marked.y - area_.top), kMarker);
    }
    for (const auto& sp : st.sprites) {
      EXPECT_EQ(sp->hDisplayBack, st.snapshot.dc());
      EXPECT_EQ(sp->ScreenW, aw);
      EXPECT_EQ(sp->ScreenH, ah);
      EXPECT_EQ(sp->BdrX, aw - RoundToInt32(sp->uWidth * 0.8));
      EXPECT_EQ(sp->BdrY, ah - RoundToInt32(sp->uHeight * 0.8));
    }
    // Sprites left outside come back in by bouncing.
    EXPECT_TRUE(PumpUntil([&] { return AllInside(st.sprites, aw, ah); }, 8000));

    // Still protected: input opens the prompt and the saver stays.
    ::SendMessageW(w, WM_KEYDOWN, 'A', 0);
    Pump();
    EXPECT_TRUE(::IsWindow(w));
    EXPECT_NE(LoginOf(w), nullptr);

    if (HWND l = LoginOf(w)) ::DestroyWindow(l);
    UnloadSaverWindow(w);
    Pump();
  }
}

TEST_F(DisplayChangeTest, ThePreviewStaysInItsHost) {
  HWND w = LoadPreview(PlainSettings(), 160, 120);
  ASSERT_NE(w, nullptr);
  const Rect32 before = State(w).area;
  ::SendMessageW(w, WM_DISPLAYCHANGE, 32, MAKELPARAM(2000, 1000));
  Pump();
  ASSERT_TRUE(::IsWindow(w));
  RECT r{};
  ::GetClientRect(w, &r);
  EXPECT_EQ(r.right, 160);
  EXPECT_EQ(r.bottom, 120);
  EXPECT_EQ(::GetParent(w), host_);
  EXPECT_EQ(State(w).area.right, before.right);
  EXPECT_EQ(State(w).area.bottom, before.bottom);
}

// A desktop larger than the process can hold surfaces for: the saver still
// covers it, in black with the sprites moving and no trails, and ends on input.
TEST_F(DisplayChangeTest, WithoutRoomForItsSurfacesTheSaverDrawsOverBlack) {
  const test::Refusing surfaces(100000);
  SettingsRecord s = PlainSettings();
  s.RefreshRate = 100;
  HWND w = LoadFullScreen(s, true, Display(surfaces));
  ASSERT_NE(w, nullptr);
  const SpriteList& sprites = State(w).sprites;
  EXPECT_EQ(State(w).snapshot.dc(), nullptr);
  EXPECT_GT(surfaces.refused, 0);
  RECT r{};
  ::GetWindowRect(w, &r);
  EXPECT_TRUE(::EqualRect(&r, &area_));

  std::vector<std::pair<int32_t, int32_t>> start;
  for (const auto& sp : sprites) start.emplace_back(sp->X, sp->Y);
  Pump(40);
  ASSERT_TRUE(::IsWindow(w));
  for (size_t i = 0; i < sprites.size(); ++i)
    EXPECT_TRUE(sprites[i]->X != start[i].first || sprites[i]->Y != start[i].second) << "sprite " << i;

  // Black but for the five logos where they are now: no trails, no desktop.
  const int32_t aw = area_.right - area_.left, ah = area_.bottom - area_.top;
  int lit = 0;
  {
    WindowDC dc = WindowDC::Client(w);
    for (int32_t y = 0; y < ah; y += 4)
      for (int32_t x = 0; x < aw; x += 4)
        if (::GetPixel(dc.get(), x, y) != RGB(0, 0, 0)) ++lit;
  }
  EXPECT_GT(lit, 0);
  EXPECT_LE(lit, 5 * 9 * 9);

  ::SendMessageW(w, WM_KEYDOWN, 'A', 0);
  Pump();
  EXPECT_FALSE(::IsWindow(w));
  EXPECT_EQ(OpenForms(), 0);
}

}  // namespace
}  // namespace pellow::testing
