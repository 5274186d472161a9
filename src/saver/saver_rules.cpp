#include "saver/saver_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/rounding.h"

namespace pellow {

int16_t ToInt16(int32_t v) {
  return static_cast<int16_t>(
      std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

bool MouseMoveFilter::Qualifies(int32_t x, int32_t y) const {
  if (LastX == 0 && LastY == 0) return false;
  // Compared as they would be stored.
  return std::abs(LastX - ToInt16(x)) >= kMoveThreshold || std::abs(LastY - ToInt16(y)) >= kMoveThreshold;
}

void MouseMoveFilter::Record(int32_t x, int32_t y) {
  LastX = ToInt16(x);
  LastY = ToInt16(y);
}

CloseAnswer AnswerToCloseRequest(bool preview, bool pass_actif) {
  return pass_actif && !preview ? CloseAnswer::ShowPrompt : CloseAnswer::Unload;
}

int32_t TimerInterval(const SettingsRecord& s, const Draw& rnd) {
  if (s.RateRandom) return RoundToInt32(static_cast<double>(rnd()) * 100.0) + 1;
  return 101 - s.RefreshRate;
}

int32_t DeliveredInterval(int32_t interval_ms) { return std::max(interval_ms, kShortestTimerMs); }

int TickPacer::Steps(double elapsed_ms) {
  if (!(elapsed_ms > 0)) elapsed_ms = 0;
  due_ += elapsed_ms;
  int steps = 1;
  if (due_ >= period_) steps = static_cast<int>(std::min<double>(std::floor(due_ / period_), kMaxStepsPerTick));
  due_ -= steps * period_;
  // An early tick does not borrow from the next; a stall beyond the cap is dropped.
  if (due_ < 0 || due_ >= period_) due_ = due_ < 0 ? 0 : std::fmod(due_, period_);
  return steps;
}

double RefreshPeriodMs(int32_t hz) {
  if (hz <= 1) hz = kDefaultRefreshHz;
  return 1000.0 / hz;
}

double PresentClock::Period(double now_ms) const { return std::floor(now_ms / refresh_); }

bool PresentClock::Due(double now_ms) const { return Period(now_ms) > last_; }

void PresentClock::Presented(double now_ms) { last_ = std::max(last_, Period(now_ms)); }

int32_t WakePeriod(int32_t interval_ms, double refresh_ms) {
  const int32_t step = DeliveredInterval(interval_ms);
  if (step >= refresh_ms) return step;
  const int32_t longest = step * (TickPacer::kMaxStepsPerTick - 1);
  // The fewest whole steps that last a refresh, where that is not much
  // longer: each wake-up then runs and shows the same number of steps.
  const int32_t whole = step * static_cast<int32_t>(std::ceil(refresh_ms / step));
  if (whole <= longest && whole < refresh_ms * kWholeStepsSlack) return whole;
  return std::max(step, static_cast<int32_t>(std::ceil(std::min(refresh_ms, static_cast<double>(longest)))));
}

bool StillSteps::Changes(const std::vector<DrawnAt>& at, bool full) {
  // Counts stop here: far more than there are steps between two frames.
  constexpr int kLongRun = 1000;
  if (run_ > 0 && at == last_) {
    run_ = std::min(run_ + 1, kLongRun);
  } else {
    last_ = at;
    run_ = 1;
  }
  const int since = std::min(sinceFull_ + 1, kLongRun);
  sinceFull_ = full ? 0 : since;
  if (!full) return run_ == 1;
  // This step, every step since the last one drawn in full, that one and the
  // one before it, all at the same place. (Before any step in full, `since`
  // counts from the first step, which no run can cover twice over.)
  return run_ < since + 2;
}

float SizeFactor(const SettingsRecord& s, const Draw& rnd) {
  if (s.SizeRandom) return (rnd() * 125.0f + 25.0f) / 100.0f;
  return static_cast<float>(s.SpriteSize) / 100.0f;
}

SpriteBorders BordersOf(int32_t uWidth, int32_t uHeight, int32_t right, int32_t bottom) {
  return SpriteBorders{right - RoundToInt32(uWidth * 0.8), bottom - RoundToInt32(uHeight * 0.8)};
}

SpriteStart StartOf(const SettingsRecord& s, float scale, int32_t uWidth, int32_t uHeight, int32_t right,
                    int32_t bottom, const Draw& rnd) {
  SpriteStart st;
  const SpriteBorders b = BordersOf(uWidth, uHeight, right, bottom);
  st.BdrX = b.BdrX;
  st.BdrY = b.BdrY;
  if (s.SpeedRandom) {
    const float dx = (rnd() * 20.0f + 1.0f) * scale;
    st.Dx = RoundToInt32(dx);
    const float dy = (rnd() * 20.0f + 1.0f) * scale;
    st.Dy = RoundToInt32(dy);
  } else {
    st.Dx = RoundToInt32(static_cast<double>(scale) * s.SpriteSpeed) + 1;
    st.Dy = st.Dx;
  }
  st.X = RoundToInt32(st.BdrX * static_cast<double>(rnd())) + 1;
  st.Y = RoundToInt32(st.BdrY * static_cast<double>(rnd())) + 1;
  return st;
}

}  // namespace pellow
