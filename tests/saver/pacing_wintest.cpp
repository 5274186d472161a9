// Frames paced to the display: the window gets at most one frame per refresh
// (steps that cannot be shown restore only the strips their sprites uncover,
// unless they leave tracers), and what it shows then is what sending every
// step would show after the same steps. Driven by a clock the test gives, on
// memory surfaces standing for the window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/logo_cache_win.h"
#include "engine/surfaces_win.h"
#include "resources/resource_ids.h"
#include "saver/saver_harness_win.h"
#include "saver/saver_window_win.h"

namespace pellow {
namespace {

using test::Surface;

constexpr int32_t kW = 320, kH = 240;

// One saver's animation on a surface of its own, over a patterned background.
struct Animation {
  Surface back{kW, kH};
  Surface dest{kW, kH};
  SaverState state{SaverParams{}};

  Animation(bool every_step, bool tracers, int32_t count, uint32_t seed, bool blank = false) {
    back.Fill(test::Pattern);
    if (!blank) dest.CopyFrom(back);  // the window shows the snapshot, or black
    state.present_every_step = every_step;
    state.interval = 10;
    state.pacer = TickPacer(state.interval);
    state.present = PresentClock(RefreshPeriodMs(60));
    state.sprites = test::MakeFlock(state.canvases, dest, back, count, seed, IDB_LOGO_STAR, tracers);
    for (auto& sp : state.sprites) sp->Blank = blank;
    // The paced side knows that its window shows only the background, as the
    // saver's does after painting it: it restores strips only where images
    // lie. The other side restores every strip, as before.
    if (!every_step) SpriteSurfacesRepainted(state.canvases, true);
  }
};

class PacingTest : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseLogoCache(); }
};

TEST_F(PacingTest, EachFrameShowsWhatEveryStepPresentingShowsAfterTheSameSteps) {
  // A crowd on a small window: the logos overlap all the time.
  const struct {
    bool tracers, blank;
    const char* name;
  } cases[] = {{false, false, "over the snapshot"},
               {true, false, "tracers"},
               {false, true, "blank"},
               {true, true, "blank, tracers"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool tracers = c.tracers;
    Animation every(true, tracers, 12, 4242, c.blank);
    Animation paced(false, tracers, 12, 4242, c.blank);
    ASSERT_EQ(every.state.sprites.size(), 12u);
    // Wake-ups at the timer's period, some of them late (several steps at once).
    const double wake = WakePeriod(every.state.interval, paced.state.present.Refresh());
    double now = 0;
    int frames = 0, wakeups = 0;
    std::vector<uint32_t> shown = paced.dest.Pixels();
    for (int i = 0; i < 240; ++i, ++wakeups) {
      now += i % 7 == 3 ? wake + 23 : (i % 11 == 5 ? 3 : wake);
      AnimationTick(every.state, now);
      const bool sent = AnimationTick(paced.state, now);
      if (sent) {
        ++frames;
        shown = paced.dest.Pixels();
        ASSERT_EQ(shown, every.dest.Pixels()) << "frame at " << now << " ms";
      } else {
        ASSERT_EQ(paced.dest.Pixels(), shown) << "nothing may reach the window between frames (" << now << " ms)";
      }
    }
    EXPECT_GT(frames, wakeups / 2);
    EXPECT_LT(frames, wakeups);  // the early wake-ups waited for the next refresh
    // The same steps ran on both sides.
    for (size_t i = 0; i < every.state.sprites.size(); ++i) {
      EXPECT_EQ(paced.state.sprites[i]->X, every.state.sprites[i]->X);
      EXPECT_EQ(paced.state.sprites[i]->Y, every.state.sprites[i]->Y);
    }
  }
}

// A pixel of the window changed behind the saver's back shows whether a frame
// was sent over it.
TEST_F(PacingTest, StepsThatChangeNoPixelSendNothing) {
  constexpr uint32_t kMarker = 0x123456;
  for (const bool every_step : {true, false}) {
    for (const bool tracers : {false, true}) {
      SCOPED_TRACE(std::string(every_step ? "every step" : "paced") + (tracers ? ", tracers" : ""));
      Animation a(every_step, tracers, 1, 99);
      ssSprite& sp = *a.state.sprites[0];
      double now = 0;
      for (int i = 0; i < 3; ++i) AnimationTick(a.state, now += 20);

      // Standing still: drawn again in memory, nothing sent. (A step draws
      // the logo where the last one left it, then moves it.)
      const int32_t dx = sp.Dx, dy = sp.Dy;
      sp.Dx = sp.Dy = 0;
      AnimationTick(a.state, now += 20);  // the last move's frame
      // The middle of the logo's block: any frame sent there covers it.
      const int32_t sx = sp.X + sp.uWidth / 2, sy = sp.Y + sp.uHeight / 2;
      ::SetPixel(a.dest.dc(), sx, sy, RGB(0x12, 0x34, 0x56));
      ASSERT_EQ(a.dest.At(sx, sy), kMarker);
      for (int i = 0; i < 5; ++i) EXPECT_FALSE(AnimationTick(a.state, now += 20));
      EXPECT_EQ(a.dest.At(sx, sy), kMarker) << "a frame was sent though nothing moved";

      // Moving again: the frame goes out over the marker (the block moves by
      // less than half its size).
      sp.Dx = dx;
      sp.Dy = dy;
      for (int i = 0; i < 2; ++i) AnimationTick(a.state, now += 20);
      EXPECT_NE(a.dest.At(sx, sy), kMarker);
    }
  }
}

using testing::PlainSettings;
using testing::Pump;
using testing::SaverTest;
using testing::State;

class PacingWindowTest : public SaverTest {};

TEST_F(PacingWindowTest, TheTimerFollowsTheDisplayAndSleepsWhileNothingShows) {
  SettingsRecord s = PlainSettings();
  s.RefreshRate = 100;  // a step every 10 ms
  HWND w = LoadFullScreen(s);
  ASSERT_NE(w, nullptr);
  // Wine reports 60 Hz: one wake-up per refresh, not one per step, from a
  // waitable timer the message loop waits on. (Windows would show why: there
  // SetTimer falls on the 15.6 ms clock and a 20 ms period becomes 31 ms.
  // Wine delivers SetTimer at the period asked for and hides it, so the test
  // checks the timer itself.)
  EXPECT_EQ(State(w).wake_ms, WakePeriod(1, RefreshPeriodMs(60)));
  EXPECT_TRUE(State(w).wake_timer);
  EXPECT_TRUE(State(w).wake_wait);

  ::ShowWindow(w, SW_MINIMIZE);
  Pump();
  EXPECT_EQ(State(w).wake_ms, 0) << "minimised";
  ::ShowWindow(w, SW_RESTORE);
  Pump();
  EXPECT_GT(State(w).wake_ms, 0) << "restored";

  // The display goes off and on again (Wine never says so itself).
  alignas(POWERBROADCAST_SETTING) unsigned char buf[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)] = {};
  auto* ps = reinterpret_cast<POWERBROADCAST_SETTING*>(buf);
  ps->PowerSetting = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
  ps->DataLength = sizeof(DWORD);
  ::SendMessageW(w, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(ps));
  EXPECT_EQ(State(w).wake_ms, 0) << "display off";
  const auto& sprites = State(w).sprites;
  const int32_t x = sprites[0]->X;
  Pump(10);
  EXPECT_EQ(sprites[0]->X, x) << "no step while the display is off";
  ps->Data[0] = 1;
  ::SendMessageW(w, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(ps));
  EXPECT_GT(State(w).wake_ms, 0) << "display on";
  Pump(10);
  EXPECT_NE(sprites[0]->X, x);
}

// A window over the whole saver: no step, only a slow look now and then
// whether it shows again.
TEST_F(PacingWindowTest, ACoveredSaverSleepsUntilItShowsAgain) {
  SettingsRecord s = PlainSettings();
  HWND w = LoadFullScreen(s);
  ASSERT_NE(w, nullptr);
  ASSERT_GT(State(w).wake_ms, 0);
  RECT r{};
  ::GetWindowRect(w, &r);
  HWND cover = ::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"cover", WS_POPUP | WS_VISIBLE, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(testing::PumpUntil([&] { return State(w).wake_ms == kCoveredCheckMs; }, 2000)) << "covered";
  const int32_t x = State(w).sprites[0]->X;
  Pump(10);
  EXPECT_EQ(State(w).sprites[0]->X, x) << "no step while covered";
  ::DestroyWindow(cover);
  EXPECT_TRUE(testing::PumpUntil([&] { return State(w).wake_ms != kCoveredCheckMs; }, 2000)) << "shown again";
  Pump(10);
  EXPECT_NE(State(w).sprites[0]->X, x);
}

}  // namespace
}  // namespace pellow
