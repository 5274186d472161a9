// frmSSaver in this process under Wine: what its load builds, what a tick
// does, how input ends it (or not), how it unloads, and the preview inside a
// host window of ours, whose pixels can be read here.
#include <windowsx.h>

#include <set>

#include "saver/saver_harness_win.h"

namespace pellow::testing {
namespace {

using SaverWindowTest = SaverTest;

// Seven sprites with tracers on. Each sprite gets its place in the list as Index. At the logo's
// own size its border is the area's edge less 35 × 0.8 = 28.
TEST_F(SaverWindowTest, LoadBuildsTheSpritesFromTheSettings) {
  SettingsRecord s = PlainSettings();
  s.SpriteCount = 7;
  s.TracersOn = true;
  HWND w = LoadFullScreen(s, false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetText(w), L"Pellow - Screen Saver");
  const SaverState& st = State(w);
  ASSERT_EQ(st.sprites.size(), 7u);
  for (size_t i = 0; i < st.sprites.size(); ++i) {
    const ssSprite& sp = *st.sprites[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(sp.Index, static_cast<int32_t>(i));
    EXPECT_EQ(sp.uWidth, 35);  // logo 101 at its own size
    EXPECT_EQ(sp.uHeight, 35);
    EXPECT_EQ(sp.BdrX, st.area.right - 28);
    EXPECT_EQ(sp.BdrY, st.area.bottom - 28);
    EXPECT_EQ(sp.Dx, 11);  // round(1.0 × 10) + 1
    EXPECT_EQ(sp.Dy, 11);
    EXPECT_EQ(sp.DDx, 1);
    EXPECT_EQ(sp.DDy, 1);
    EXPECT_TRUE(sp.TRACERS);
    EXPECT_EQ(sp.Mass, 100);
    // Every sprite draws over the one shared snapshot DC, so all of them take their background
    // from the same bitmap.
    EXPECT_EQ(sp.hDisplayBack, st.snapshot.dc());
  }
  EXPECT_EQ(st.interval, 21);  // 101 − 80
  EXPECT_NE(st.snapshot.dc(), nullptr);
  // The snapshot is area.right + 1 wide, so it also covers the column at area.right.
  EXPECT_EQ(st.snapshot.info().bmWidth, st.area.right + 1);
  // cursor_before_ is the fixture's count before loading. Full screen lowers it by one, and
  // unloading must bring it back.
  EXPECT_EQ(CursorCount(), cursor_before_ - 1) << "cursor hidden in full screen";
  EXPECT_EQ(OpenForms(), 1);
}

// Full screen over the whole desktop, one monitor or several: the display
// ratio is 1, so each logo keeps its own size times the size factor, and the
// mass follows the factor alone.
TEST_F(SaverWindowTest, FullScreenSpritesKeepTheirOwnSizeOverTheWholeDesktop) {
  // logo is the bitmap id and size the size percentage; width, height and mass are the values
  // expected for them.
  struct Case {
    int32_t logo, size;
    int32_t width, height, mass;
  };
  const RECT desk = DesktopArea();
  // Logo 101 at 150 % gives 35 × 1.5 = 52.5, which becomes 52, and mass 100 × 1.5² = 225. Logo 102
  // at 50 % gives 24 × 19.5, which becomes 20, and mass 100 × 0.5² = 25. Both halves go to the
  // even neighbour.
  for (const Case& c : {Case{101, 100, 35, 35, 100}, Case{102, 100, 48, 39, 100}, Case{103, 100, 38, 38, 100},
                        Case{101, 150, 52, 52, 225}, Case{102, 50, 24, 20, 25}}) {
    SCOPED_TRACE("logo " + std::to_string(c.logo) + " at " + std::to_string(c.size) + " %");
    SettingsRecord s = PlainSettings();
    s.SpriteCount = 2;
    s.gidb_bitmap = c.logo;
    s.SpriteSize = c.size;
    HWND w = LoadFullScreen(s, false);
    ASSERT_NE(w, nullptr);
    RECT r{};
    ::GetWindowRect(w, &r);
    EXPECT_EQ(r.left, desk.left);
    EXPECT_EQ(r.top, desk.top);
    EXPECT_EQ(r.right, desk.right);
    EXPECT_EQ(r.bottom, desk.bottom);
    ASSERT_EQ(State(w).sprites.size(), 2u);
    for (const auto& sp : State(w).sprites) {
      EXPECT_EQ(sp->ScreenW, desk.right - desk.left);
      EXPECT_EQ(sp->ScreenH, desk.bottom - desk.top);
      EXPECT_EQ(sp->SprtW, c.width);
      EXPECT_EQ(sp->SprtH, c.height);
      BITMAP bm{};
      ASSERT_NE(::GetObjectW(sp->hBitmap, sizeof bm, &bm), 0);
      EXPECT_EQ(bm.bmWidth, c.width);
      EXPECT_EQ(bm.bmHeight, c.height);
      EXPECT_EQ(sp->Mass, c.mass);
      // The border is the screen width less 80 % of the sprite width, rounded half up. For logo
      // 102 at 100 % that is 48 × 0.8 = 38.4, so 38.
      EXPECT_EQ(sp->BdrX, desk.right - desk.left - static_cast<int32_t>(c.width * 0.8 + 0.5));
    }
    // The window is unloaded and the messages pumped, so the next case starts with no form open.
    UnloadSaverWindow(w);
    Pump();
  }
}

// Thirty sprites give the random size, speed and rate enough draws to show their spread.
TEST_F(SaverWindowTest, RandomSizesAndSpeedsStayInTheirRanges) {
  SettingsRecord s = PlainSettings();
  s.SpriteCount = 30;
  s.SizeRandom = true;
  s.SpeedRandom = true;
  s.RateRandom = true;
  HWND w = LoadFullScreen(s, false);
  ASSERT_NE(w, nullptr);
  const SaverState& st = State(w);
  ASSERT_EQ(st.sprites.size(), 30u);
  std::set<int32_t> widths;
  for (const auto& sp : st.sprites) {
    // 35 × [0.25, 1.5]
    EXPECT_GE(sp->uWidth, 9);
    // 35 × 1.5 = 52.5, so 53 allows either rounding of the upper end.
    EXPECT_LE(sp->uWidth, 53);
    EXPECT_GE(sp->Dx, 0);
    EXPECT_LE(sp->Dx, 32);  // (20 + 1) × 1.5
    // Starting positions lie from 1 up to one past the border, on each axis.
    EXPECT_GE(sp->X, 1);
    EXPECT_LE(sp->X, sp->BdrX + 1);
    EXPECT_GE(sp->Y, 1);
    EXPECT_LE(sp->Y, sp->BdrY + 1);
    widths.insert(sp->uWidth);
  }
  // Sizes are drawn per sprite, not once for all of them, so thirty sprites show more than three
  // widths.
  EXPECT_GT(widths.size(), 3u) << "each sprite draws its own size";
  EXPECT_GE(st.interval, 1);
  // The interval is 101 less the rate, so rates from 0 to 100 keep it between 1 and 101.
  EXPECT_LE(st.interval, 101);
}

TEST_F(SaverWindowTest, TicksMoveTheSprites) {
  SettingsRecord s = PlainSettings();
  s.SpriteCount = 3;
  // A rate of 100 gives the shortest interval, 101 − 100 = 1, so the pumping below runs ticks.
  s.RefreshRate = 100;
  HWND w = LoadFullScreen(s);
  ASSERT_NE(w, nullptr);
  // This is a reference to the live list, so reading it after pumping shows the moved positions.
  const SpriteList& sprites = State(w).sprites;
  std::vector<std::pair<int32_t, int32_t>> start;
  for (const auto& sp : sprites) start.emplace_back(sp->X, sp->Y);
  Pump(30);
  int moved = 0;
  for (size_t i = 0; i < sprites.size(); ++i)
    if (sprites[i]->X != start[i].first || sprites[i]->Y != start[i].second) ++moved;
  EXPECT_EQ(moved, 3);
}

TEST_F(SaverWindowTest, UnloadReleasesEverythingAndRestoresTheSystem) {
  int previous = 0;
  ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, static_cast<UINT>(-1), &previous, 0);
  HWND w = LoadFullScreen(PlainSettings());
  ASSERT_NE(w, nullptr);
  // The handles are captured while the window lives, so their release can still be checked once
  // its state is gone.
  const OwnedHandles owned(State(w));
  ASSERT_EQ(owned.all.size(), 6u) << "the snapshot and five sprites";
  ASSERT_EQ(owned.Alive(), 6);
  UnloadSaverWindow(w);
  EXPECT_FALSE(::IsWindow(w));
  // After unload the window no longer has saver state attached.
  EXPECT_EQ(SaverStateOf(w), nullptr);
  EXPECT_EQ(owned.Alive(), 0) << "the sprites and the snapshot released";
  EXPECT_FALSE(ScreenSaverRunning());
  EXPECT_EQ(CursorCount(), cursor_before_);
  EXPECT_EQ(OpenForms(), 0);
}

TEST_F(SaverWindowTest, BlankBackgroundIsBlackAndTheSnapshotShowsOtherwise) {
  for (bool blank : {false, true}) {
    SCOPED_TRACE(blank);
    SettingsRecord s = PlainSettings();
    s.Blank = blank;
    s.SpriteCount = 1;
    HWND w = LoadFullScreen(s);
    ASSERT_NE(w, nullptr);
    ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    // Far from the one sprite, the window shows the snapshot or black.
    const SaverState& st = State(w);
    const ssSprite& sp = *st.sprites[0];
    // On each axis the point is 5 pixels in from the side away from the sprite, so the sprite
    // cannot cover it.
    const int x = sp.X < st.area.right / 2 ? st.area.right - 5 : 5;
    const int y = sp.Y < st.area.bottom / 2 ? st.area.bottom - 5 : 5;
    WindowDC dc = WindowDC::Client(w);
    const COLORREF shown = ::GetPixel(dc.get(), x, y);
    const COLORREF snap = ::GetPixel(st.snapshot.dc(), x, y);
    if (blank) {
      EXPECT_EQ(shown, RGB(0, 0, 0));
    } else {
      EXPECT_EQ(shown, snap);
    }
    // The client DC is released before the window it belongs to is destroyed.
    dc.reset();
    UnloadSaverWindow(w);
    Pump();
  }
}

// One input message, and what happens to the saver in each mode.
struct InputCase {
  // Shown by SCOPED_TRACE, so a failure names the input.
  const char* name;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// clang-format off
const InputCase kInputs[] = {
    {"left click", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)},
    {"right click", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10)},
    {"middle click", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10)},
    {"x button", WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), MAKELPARAM(10, 10)},
    {"double click", WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10)},
    {"key down", WM_KEYDOWN, 'A', 0},
    {"key press", WM_CHAR, 'a', 0},
    {"Esc", WM_KEYDOWN, VK_ESCAPE, 0},
    {"Alt", WM_SYSKEYDOWN, VK_MENU, 0x20000000},
    {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 0x20000000},
    {"Alt+Tab", WM_SYSKEYDOWN, VK_TAB, 0x20000000},
    {"system close", WM_SYSCOMMAND, SC_CLOSE, 0},
    {"WM_CLOSE", WM_CLOSE, 0, 0},
};
// clang-format on

TEST_F(SaverWindowTest, AnyInputEndsAFullScreenSaverWithoutPassword) {
  // Each input ends the window, so every case loads a fresh one.
  for (const InputCase& c : kInputs) {
    SCOPED_TRACE(c.name);
    HWND w = LoadFullScreen(PlainSettings());
    ASSERT_NE(w, nullptr);
    ::SendMessageW(w, c.msg, c.wp, c.lp);
    Pump();
    EXPECT_FALSE(::IsWindow(w));
    EXPECT_EQ(OpenForms(), 0) << "no prompt either";
  }
}

TEST_F(SaverWindowTest, AnEmptyPasswordCountsAsNone) {
  // An empty text, "0" and a single space all leave the saver without a password, even with
  // PassActif set.
  for (const char* pass : {"", "0", " "}) {
    SCOPED_TRACE(pass);
    SettingsRecord s = PlainSettings();
    s.PassActif = true;
    s.PassMot = pass;
    HWND w = LoadFullScreen(s);
    ASSERT_NE(w, nullptr);
    ::SendMessageW(w, WM_KEYDOWN, 'A', 0);
    Pump();
    EXPECT_FALSE(::IsWindow(w));
    EXPECT_EQ(OpenForms(), 0) << "no prompt either";
  }
}

// The window may get one move from the system when it appears under the
// pointer: the pointer is put where the test's first move goes, so that move
// is recorded at the same place either way.
struct MoveStep {
  // x and y are the client coordinates sent; alive_after is whether the window must still exist
  // after that move.
  int x, y;
  bool alive_after;
};

// t is not used.
void RunMoves(SaverTest& t, HWND w, std::initializer_list<MoveStep> steps) {
  (void)t;
  int n = 0;
  for (const MoveStep& m : steps) {
    ::SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(m.x, m.y));
    // One pump after each move, so any close it starts is over before IsWindow is checked.
    Pump(1);
    EXPECT_EQ(::IsWindow(w) != FALSE, m.alive_after) << "move " << n << " to (" << m.x << "," << m.y << ")";
    ++n;
  }
}

TEST_F(SaverWindowTest, MouseMovesEndItFromFivePixelsAfterARecordedOne) {
  ::SetCursorPos(300, 300);
  HWND w = LoadFullScreen(PlainSettings());
  ASSERT_NE(w, nullptr);
  // Moving to (300, 300) only records. (304, 296) is 4 off on each axis, under 5, so the window
  // lives. Back at (300, 300) it is 0 off. (300, 305) is 5 off on y, so the saver ends. The
  // distance is taken per axis: (4, 4) is about 5.66 apart in a straight line and still keeps it
  // alive.
  RunMoves(*this, w, {{300, 300, true}, {304, 296, true}, {300, 300, true}, {300, 305, false}});
}

TEST_F(SaverWindowTest, FirstMoveOnlyRecordsEvenFarAway) {
  ::SetCursorPos(2, 2);
  HWND w = LoadFullScreen(PlainSettings());
  ASSERT_NE(w, nullptr);
  // A short move to the origin records (0, 0): the next move is a first one
  // again, however far it goes.
  RunMoves(*this, w, {{3, 3, true}, {0, 0, true}, {600, 500, true}, {601, 500, true}, {606, 500, false}});
}

TEST_F(SaverWindowTest, MovesDoNothingInThePreview) {
  HWND w = LoadPreview(PlainSettings());
  ASSERT_NE(w, nullptr);
  // The preview ignores moves, however far they go.
  RunMoves(*this, w, {{10, 10, true}, {100, 100, true}, {0, 0, true}, {50, 80, true}});
}

TEST_F(SaverWindowTest, PreviewIsAChildOfTheHostAndIgnoresInput) {
  SettingsRecord s = PlainSettings();
  // The host's client area is 160 × 120.
  HWND w = LoadPreview(s, 160, 120);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetText(w), L"Preview");
  EXPECT_EQ(::GetParent(w), host_);
  EXPECT_TRUE(::GetWindowLongW(w, GWL_STYLE) & WS_CHILD);
  RECT r{};
  ::GetClientRect(w, &r);
  EXPECT_EQ(r.right, 160);
  EXPECT_EQ(r.bottom, 120);
  EXPECT_EQ(CursorCount(), cursor_before_) << "the preview leaves the cursor alone";
  for (const InputCase& c : kInputs) {
    // Close requests are left out; only mouse and key input is sent here.
    if (c.msg == WM_CLOSE || c.msg == WM_SYSCOMMAND) continue;
    ::SendMessageW(w, c.msg, c.wp, c.lp);
  }
  for (int i = 0; i < 5; ++i) ::SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(i * 40, i * 30));
  Pump();
  EXPECT_TRUE(::IsWindow(w)) << "input does not end a preview";
  // No password prompt was created for the preview.
  EXPECT_EQ(LoginOf(w), nullptr);
}

TEST_F(SaverWindowTest, PreviewSpritesAreShrunkToTheHost) {
  SettingsRecord s = PlainSettings();
  HWND w = LoadPreview(s, 160, 120);
  ASSERT_NE(w, nullptr);
  const SpriteList& sprites = State(w).sprites;
  ASSERT_FALSE(sprites.empty());
  const RECT desk = DesktopArea();
  // The sprite is shrunk by the host's share of the desktop width. On a 1024-wide desktop, 35 ×
  // 160 / 1024 = 5.47, so 5. The check allows 1 either way.
  const int expected = static_cast<int>(35.0 * 160 / (desk.right - desk.left) + 0.5);
  EXPECT_NEAR(sprites[0]->uWidth, expected, 1);
  EXPECT_EQ(sprites[0]->BdrX, 160 - static_cast<int>(sprites[0]->uWidth * 0.8 + 0.5));
}

// What the preview draws reaches the host's window on screen.
TEST_F(SaverWindowTest, PreviewAnimatesInsideTheHost) {
  SettingsRecord s = PlainSettings();
  s.Blank = true;
  s.SpriteCount = 10;
  s.SpriteSize = 150;
  s.RefreshRate = 100;
  HWND w = LoadPreview(s, 200, 150);
  ASSERT_NE(w, nullptr);
  // Every third pixel of the 200 × 150 host is read: 67 columns by 50 rows, 3350 samples.
  auto nonBlack = [&] {
    WindowDC dc = WindowDC::Client(host_);
    int n = 0;
    for (int y = 0; y < 150; y += 3)
      for (int x = 0; x < 200; x += 3)
        if (::GetPixel(dc.get(), x, y) != RGB(0, 0, 0)) ++n;
    return n;
  };
  Pump(30);
  // Black background with the logos on it: some pixels lit, most black.
  const int lit = nonBlack();
  EXPECT_GT(lit, 10);
  // Fewer than half of the samples are lit, so the black background still shows around the logos.
  EXPECT_LT(lit, 50 * 67 / 2);
}

TEST_F(SaverWindowTest, PreviewEndsWhenItsHostGoesAway) {
  HWND w = LoadPreview(PlainSettings());
  ASSERT_NE(w, nullptr);
  const OwnedHandles owned(State(w));
  ASSERT_EQ(owned.Alive(), 6);
  ::DestroyWindow(host_);
  host_ = nullptr;
  // Waits up to 5000 for the preview's form to close on its own.
  EXPECT_TRUE(PumpUntil([&] { return OpenForms() == 0; }, 5000));
  EXPECT_FALSE(::IsWindow(w));
  EXPECT_EQ(owned.Alive(), 0) << "the sprites and the snapshot released";
}

}  // namespace
}  // namespace pellow::testing
