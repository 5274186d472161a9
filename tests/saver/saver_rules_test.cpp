// The saver window's rules without a window: mouse-move filter, timer
// interval and pacing, sprite start values from given draws.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "saver/saver_rules.h"

namespace pellow {
namespace {

// Hands out the given draws in order and fails the test if asked for more.
class Draws {
 public:
  Draws(std::initializer_list<float> values) : values_(values) {}
  Draw fn() {
    return [this] {
      if (values_.empty()) {
        ADD_FAILURE() << "one draw too many";
        return 0.0f;
      }
      float v = values_.front();
      values_.pop_front();
      return v;
    };
  }
  size_t left() const { return values_.size(); }

 private:
  std::deque<float> values_;
};

TEST(MouseMoveFilter, FirstMoveOnlyRecords) {
  MouseMoveFilter f;
  EXPECT_FALSE(f.Qualifies(500, 400));
  f.Record(500, 400);
  EXPECT_EQ(f.LastX, 500);
  EXPECT_EQ(f.LastY, 400);
}

struct MoveCase {
  int32_t lastX, lastY, x, y;
  bool qualifies;
};

TEST(MouseMoveFilter, ThresholdIsFivePixelsOnEitherAxis) {
  // clang-format off
  const MoveCase cases[] = {
      {100, 100, 104, 100, false}, {100, 100, 105, 100, true}, {100, 100, 95, 100, true},
      {100, 100, 96, 100, false},  {100, 100, 100, 105, true}, {100, 100, 100, 96, false},
      {100, 100, 104, 104, false}, {100, 100, 104, 95, true},  {100, 100, 100, 100, false},
      // A recorded position of (0, 0) counts as none: the move is a first one again.
      {0, 0, 300, 300, false},
      // One coordinate 0 is a real position.
      {0, 50, 5, 50, true}, {50, 0, 50, 4, false},
      // Negative window coordinates (a monitor left of the primary one).
      {-20, 10, -25, 10, true}, {-20, 10, -16, 10, false},
  };
  // clang-format on
  for (const MoveCase& c : cases) {
    MouseMoveFilter f;
    f.LastX = static_cast<int16_t>(c.lastX);
    f.LastY = static_cast<int16_t>(c.lastY);
    EXPECT_EQ(f.Qualifies(c.x, c.y), c.qualifies)
        << "from (" << c.lastX << "," << c.lastY << ") to (" << c.x << "," << c.y << ")";
  }
}

TEST(MouseMoveFilter, SmallMoveToOriginMakesTheNextMoveAFirstOne) {
  MouseMoveFilter f;
  f.Record(3, 2);
  ASSERT_FALSE(f.Qualifies(0, 0));
  f.Record(0, 0);
  EXPECT_FALSE(f.Qualifies(400, 400));
}

TEST(MouseMoveFilter, ResetForgetsThePosition) {
  MouseMoveFilter f;
  f.Record(200, 200);
  ASSERT_TRUE(f.Qualifies(210, 200));
  f.Reset();
  EXPECT_FALSE(f.Qualifies(210, 200));
}

TEST(MouseMoveFilter, PositionsBeyond16BitsStopAtTheLimits) {
  EXPECT_EQ(ToInt16(40000), 32767);
  EXPECT_EQ(ToInt16(-40000), -32768);
  EXPECT_EQ(ToInt16(-1), -1);
  MouseMoveFilter f;
  f.Record(40000, 32767);
  EXPECT_EQ(f.LastX, 32767);
  EXPECT_FALSE(f.Qualifies(40001, 32767));  // both stored at the limit: no distance left
  EXPECT_TRUE(f.Qualifies(32762, 32767));
}

TEST(CloseRequest, OnlyAProtectedFullScreenSaverAsksForThePassword) {
  struct Case {
    bool preview, pass_actif;
    CloseAnswer answer;
  };
  // clang-format off
  const Case cases[] = {
      {false, true, CloseAnswer::ShowPrompt},
      {false, false, CloseAnswer::Unload},
      // The host stops its preview with a close request: a password changes nothing.
      {true, true, CloseAnswer::Unload},
      {true, false, CloseAnswer::Unload},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(AnswerToCloseRequest(c.preview, c.pass_actif), c.answer)
        << "preview " << c.preview << ", password " << c.pass_actif;
}

TEST(TimerInterval, FixedRateIs101MinusTheSetting) {
  const std::pair<int32_t, int32_t> cases[] = {{100, 1}, {1, 100}, {50, 51}, {91, 10}, {95, 6}};
  for (auto [rate, expected] : cases) {
    SettingsRecord s;
    s.RefreshRate = rate;
    Draws none{};
    EXPECT_EQ(TimerInterval(s, none.fn()), expected) << rate;
  }
}

TEST(TimerInterval, RandomRateDrawsOnceFrom1To101) {
  // clang-format off
  const std::pair<float, int32_t> cases[] = {
      {0.0f, 1}, {0.004f, 1}, {0.006f, 2}, {0.5f, 51}, {0.995f, 101}, {0.99999994f, 101},
      // Halves go to the even neighbour: 0.125 × 100 = 12.5 → 12.
      {0.125f, 13}, {0.375f, 39},
  };
  // clang-format on
  for (auto [draw, expected] : cases) {
    SettingsRecord s;
    s.RateRandom = true;
    s.RefreshRate = 100;  // ignored
    Draws d{draw};
    EXPECT_EQ(TimerInterval(s, d.fn()), expected) << draw;
    EXPECT_EQ(d.left(), 0u);
  }
}

TEST(TimerInterval, SystemDeliversNothingShorterThan10Ms) {
  EXPECT_EQ(DeliveredInterval(1), 10);
  EXPECT_EQ(DeliveredInterval(9), 10);
  EXPECT_EQ(DeliveredInterval(10), 10);
  EXPECT_EQ(DeliveredInterval(11), 11);
  EXPECT_EQ(DeliveredInterval(101), 101);
}

TEST(TickPacer, OneStepPerTickOnTime) {
  TickPacer p(20);
  for (double e : {20.0, 20.4, 19.6, 20.0, 21.0, 19.0}) EXPECT_EQ(p.Steps(e), 1) << e;
}

TEST(TickPacer, LateTicksRunTheStepsThatWereDue) {
  TickPacer p(10);
  EXPECT_EQ(p.Steps(25), 2);  // 5 ms left over
  EXPECT_EQ(p.Steps(5), 1);   // exactly due
  EXPECT_EQ(p.Steps(10), 1);
  EXPECT_EQ(p.Steps(30), 3);
}

TEST(TickPacer, ShortIntervalsRunAtTheRateTheTimerDelivers) {
  // A 1 ms interval is delivered every 10 ms: one step per tick, not ten.
  TickPacer p(1);
  EXPECT_DOUBLE_EQ(p.Period(), 10.0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p.Steps(10), 1);
}

TEST(TickPacer, CoarseClockKeepsTheAverageRate) {
  // A system clock of 15.625 ms with a 10 ms interval: 64 ticks a second must
  // still make 100 steps.
  TickPacer p(10);
  int steps = 0;
  for (int i = 0; i < 64; ++i) steps += p.Steps(15.625);
  EXPECT_GE(steps, 99);
  EXPECT_LE(steps, 100);
}

TEST(TickPacer, EarlyTicksStillStepAndDoNotBorrow) {
  TickPacer p(50);
  EXPECT_EQ(p.Steps(1), 1);
  EXPECT_EQ(p.Steps(0), 1);
  EXPECT_EQ(p.Steps(-3), 1);  // a clock going backwards counts as no time
  EXPECT_EQ(p.Steps(50), 1);  // nothing was owed by the early ticks
}

TEST(TickPacer, LongStallIsNotMadeUp) {
  TickPacer p(10);
  EXPECT_EQ(p.Steps(5000), TickPacer::kMaxStepsPerTick);
  EXPECT_EQ(p.Steps(10), 1);
}

TEST(SizeFactor, FixedSizeIsTheSettingInHundredths) {
  for (auto [size, expected] : std::vector<std::pair<int32_t, float>>{{100, 1.0f}, {25, 0.25f}, {150, 1.5f}}) {
    SettingsRecord s;
    s.SpriteSize = size;
    Draws none{};
    EXPECT_FLOAT_EQ(SizeFactor(s, none.fn()), expected);
  }
}

TEST(SizeFactor, RandomSizeDrawsOnceBetweenQuarterAndOneAndAHalf) {
  for (auto [draw, expected] : std::vector<std::pair<float, float>>{{0.0f, 0.25f}, {0.2f, 0.5f}, {0.6f, 1.0f}}) {
    SettingsRecord s;
    s.SizeRandom = true;
    s.SpriteSize = 100;
    Draws d{draw};
    EXPECT_FLOAT_EQ(SizeFactor(s, d.fn()), expected) << draw;
    EXPECT_EQ(d.left(), 0u);
  }
  // The largest draw gives 149.99999 in single precision, which rounds to 150:
  // the factor may just reach 1.5, never more.
  SettingsRecord s;
  s.SizeRandom = true;
  Draws top{0.99999994f};
  EXPECT_FLOAT_EQ(SizeFactor(s, top.fn()), 1.5f);
}

TEST(SpriteStart, FixedSpeedBothAxesEqualAndPlaceFromTwoDraws) {
  SettingsRecord s;
  s.SpriteSpeed = 10;
  Draws d{0.5f, 0.25f};  // X, then Y
  const SpriteStart st = StartOf(s, 1.0f, 35, 35, 1024, 768, d.fn());
  // Borders: 1024 − round(28) and 768 − 28.
  EXPECT_EQ(st, (SpriteStart{996, 740, 11, 11, 499, 186}));
  EXPECT_EQ(d.left(), 0u);
}

TEST(SpriteStart, SmallestFixedSpeedAndSize) {
  SettingsRecord s;
  s.SpriteSpeed = 1;
  Draws d{0.0f, 0.0f};
  const SpriteStart st = StartOf(s, 0.25f, 9, 9, 800, 600, d.fn());
  EXPECT_EQ(st.Dx, 1);  // round(0.25) + 1
  EXPECT_EQ(st.Dy, 1);
  EXPECT_EQ(st.X, 1);  // a draw of 0 still starts one pixel in
  EXPECT_EQ(st.Y, 1);
  EXPECT_EQ(st.BdrX, 800 - 7);  // round(7.2)
}

TEST(SpriteStart, BorderRoundingHalvesToEven) {
  SettingsRecord s;
  Draws d{0.0f, 0.0f};
  // 0.8 × 5 = 4 exactly; 0.8 × 15 = 12; 0.8 × 35 = 28; 0.8 × 25 = 20; 0.8 × 22.5 n/a.
  const SpriteStart st = StartOf(s, 1.0f, 15, 25, 100, 100, d.fn());
  EXPECT_EQ(st.BdrX, 88);
  EXPECT_EQ(st.BdrY, 80);
}

TEST(SpriteStart, RandomSpeedDrawsDxThenDyThenPlace) {
  SettingsRecord s;
  s.SpeedRandom = true;
  s.SpriteSpeed = 50;  // ignored
  Draws d{0.5f, 0.0f, 1.0f / 1024, 0.5f};
  const SpriteStart st = StartOf(s, 1.0f, 40, 40, 1000, 1000, d.fn());
  EXPECT_EQ(st.Dx, 11);  // (10 + 1) × 1
  EXPECT_EQ(st.Dy, 1);   // (0 + 1) × 1
  EXPECT_EQ(st.BdrX, 968);
  EXPECT_EQ(st.X, 2);    // round(968 / 1024) + 1
  EXPECT_EQ(st.Y, 485);  // round(484) + 1
  EXPECT_EQ(d.left(), 0u);
}

TEST(SpriteStart, RandomSpeedCanStartWithoutMotionOnAnAxis) {
  // (r × 20 + 1) × 0.25 < 0.5 when r < 0.05: that axis starts at 0.
  SettingsRecord s;
  s.SpeedRandom = true;
  Draws d{0.0f, 0.04f, 0.5f, 0.5f};
  const SpriteStart st = StartOf(s, 0.25f, 9, 9, 100, 100, d.fn());
  EXPECT_EQ(st.Dx, 0);
  EXPECT_EQ(st.Dy, 0);
  Draws e{0.06f, 0.9f, 0.5f, 0.5f};
  const SpriteStart moving = StartOf(s, 0.25f, 9, 9, 100, 100, e.fn());
  EXPECT_EQ(moving.Dx, 1);  // 2.2 × 0.25 = 0.55
  EXPECT_EQ(moving.Dy, 5);  // 19 × 0.25 = 4.75
}

TEST(Presenting, RefreshPeriodFromTheSystemsRate) {
  // clang-format off
  const struct { int32_t hz; double ms; } cases[] = {
      {60, 1000.0 / 60}, {144, 1000.0 / 144}, {50, 20.0}, {30, 1000.0 / 30},
      // 0 and 1 stand for the hardware's default; nonsense counts as unknown.
      {0, 1000.0 / 60}, {1, 1000.0 / 60}, {-5, 1000.0 / 60},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RefreshPeriodMs(c.hz), c.ms) << c.hz << " Hz";
}

TEST(Presenting, AtMostOneFramePerRefreshPeriod) {
  PresentClock clock(20.0);
  // clang-format off
  const struct { double now; bool due; } steps[] = {
      {0, true},                   // the first frame goes at once
      {5, false}, {19.9, false},   // still in the period of the last one
      {20, true}, {21, false},     // the next period
      {75, true},                  // a late wake-up sends at once
      {79, false}, {80, true},     // and the periods stay on their grid
  };
  // clang-format on
  for (const auto& s : steps) {
    EXPECT_EQ(clock.Due(s.now), s.due) << "at " << s.now << " ms";
    if (clock.Due(s.now)) clock.Presented(s.now);
  }
}

TEST(Presenting, WakeUpsFollowTheStepsButNotFasterThanTheDisplay) {
  const double hz60 = RefreshPeriodMs(60);
  // clang-format off
  const struct { int32_t interval; double refresh; int32_t wake; } cases[] = {
      {10, hz60, 20},   // steps every 10 ms: 2 steps per wake-up, 20 ms >= 16.7 ms
      {1, hz60, 20},    // the system raises the interval to 10 ms first
      {15, hz60, 17},   // 2 steps would be 30 ms, far more than a refresh: one
      {12, hz60, 17},   //   wake-up per refresh, 1 or 2 steps each
      {20, hz60, 20},   // slower steps than the display: one wake-up per step
      {17, hz60, 17},   {50, hz60, 50},   {101, hz60, 101},
      {10, RefreshPeriodMs(75), 14},   // 20 ms would be 1.5 refreshes
      {10, RefreshPeriodMs(50), 20},   // exactly 2 steps per refresh
      {10, RefreshPeriodMs(144), 10},  // a faster display does not speed the steps up
      {10, RefreshPeriodMs(24), 30},   // a slow one: at most 3 steps per wake-up
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(WakePeriod(c.interval, c.refresh), c.wake) << c.interval << " ms at " << c.refresh << " ms";
}

// A second of wake-ups at the timer's period: the steps keep their pace, and
// no refresh period gets two frames.
TEST(Presenting, ASecondOfWakeUpsKeepsThePaceWithFewerFrames) {
  // clang-format off
  const struct { int32_t interval; int32_t hz; int steps; int frames; } cases[] = {
      {10, 60, 100, 50},  // 100 steps, a frame of 2 steps per wake-up (every 20 ms)
      {1, 60, 100, 50},
      {15, 60, 67, 59},   // a frame per wake-up (every 17 ms) of 1 or 2 steps
      {50, 60, 20, 20},   // every step shown
      {10, 24, 100, 24},  // wake-ups every 30 ms, one frame per 41.7 ms period
  };
  // clang-format on
  for (const auto& c : cases) {
    const double refresh = RefreshPeriodMs(c.hz);
    const int32_t wake = WakePeriod(c.interval, refresh);
    TickPacer pacer(c.interval);
    PresentClock clock(refresh);
    int steps = 0, frames = 0;
    std::vector<double> periods;
    for (double now = wake; now <= 1000.0; now += wake) {
      steps += pacer.Steps(wake);
      if (clock.Due(now)) {
        clock.Presented(now);
        ++frames;
        periods.push_back(std::floor(now / refresh));
      }
    }
    EXPECT_NEAR(steps, c.steps, 2) << c.interval << " ms at " << c.hz << " Hz";
    EXPECT_NEAR(frames, c.frames, 1) << c.interval << " ms at " << c.hz << " Hz";
    EXPECT_LE(frames, c.hz);
    for (size_t i = 1; i < periods.size(); ++i) EXPECT_LT(periods[i - 1], periods[i]);
  }
}

TEST(Presenting, AStepChangesNothingOnlyAfterTwoStepsAtTheSamePlaces) {
  const std::vector<DrawnAt> a{{10, 20}, {30, 40}}, b{{11, 20}, {30, 40}}, swapped{{30, 40}, {10, 20}};
  // clang-format off
  const struct { const std::vector<DrawnAt>* at; bool changes; } steps[] = {
      {&a, true},        // first step: nothing known
      {&a, true},        // same places: the step before may have restored strips
      {&a, false},       // a third time: the same pixels
      {&a, false},
      {&b, true},        // one sprite moved
      {&b, true}, {&b, false},
      {&swapped, true},  // the same places in another order
      {&swapped, true}, {&swapped, false},
  };
  // clang-format on
  StillSteps still;
  int n = 0;
  for (const auto& s : steps) EXPECT_EQ(still.Changes(*s.at), s.changes) << "step " << n++;
  still.Reset();
  EXPECT_TRUE(still.Changes(swapped)) << "after a repaint";
  EXPECT_TRUE(still.Changes(swapped));
  EXPECT_FALSE(still.Changes(swapped));
}

// With steps not shown in between (only their strips restored), a step drawn
// in full changes nothing only when every step since the one before the last
// full one stood at the same places.
TEST(Presenting, StepsNotShownCountTowardsTheSamePlaces) {
  const std::vector<DrawnAt> a{{10, 20}, {30, 40}}, b{{11, 20}, {30, 40}};
  // clang-format off
  const struct { const std::vector<DrawnAt>* at; bool full, changes; const char* why; } steps[] = {
      {&a, false, true,  "not shown, first step"},
      {&a, true,  true,  "the first in full"},
      {&b, false, true,  "not shown, moved: strips restored"},
      {&b, false, false, "not shown, nothing moved"},
      {&b, true,  true,  "the last full one showed a"},
      {&b, false, false, "not shown"},
      {&b, true,  false, "the last full one was drawn at b from b"},
      {&b, false, false, "not shown"},
      {&b, false, false, "not shown"},
      {&b, true,  false, "b since the step before the last full one"},
      {&b, true,  false, "b, in full every step"},
      {&a, true,  true,  "moved, in full"},
      {&a, false, false, "not shown"},
      {&a, true,  true,  "the last full one was drawn at a from b"},
      {&a, true,  false, "a since the step before the last full one"},
  };
  // clang-format on
  StillSteps still;
  for (const auto& s : steps) EXPECT_EQ(still.Changes(*s.at, s.full), s.changes) << s.why;
}

}  // namespace
}  // namespace pellow
