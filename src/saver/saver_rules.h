// The saver window's rules that need no window: the mouse-move filter, the
// animation timer's interval and pacing, and each sprite's start values.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "store/settings.h"

namespace pellow {

// A mouse move ends the saver once it goes this many pixels from the last
// recorded position (physical pixels: the program is DPI aware).
inline constexpr int32_t kMoveThreshold = 5;

// Positions are kept as 16-bit integers; farther ones stop at the limits.
int16_t ToInt16(int32_t v);

// The last recorded mouse position, (0, 0) at load. A move qualifies when it
// is at least kMoveThreshold away on one axis from a recorded position that is
// not (0, 0); any other move is only recorded.
struct MouseMoveFilter {
  int16_t LastX = 0;
  int16_t LastY = 0;

  bool Qualifies(int32_t x, int32_t y) const;
  void Record(int32_t x, int32_t y);
  void Reset() { LastX = LastY = 0; }
};

// What the saver window does with a close request (WM_CLOSE, the system close
// command, Alt+F4 through it). A preview protects nothing: its host closes it
// to stop it, so it ends even with a password. A full-screen saver with a
// password (after ClearEmptyPassword) asks for it; without one it ends.
enum class CloseAnswer { Unload, ShowPrompt };
CloseAnswer AnswerToCloseRequest(bool preview, bool pass_actif);

// A uniform draw in [0, 1).
using Draw = std::function<float()>;

// ssTimer's interval in ms: RateRandom → round(draw × 100) + 1 (1 to 101),
// otherwise 101 − RefreshRate.
int32_t TimerInterval(const SettingsRecord& s, const Draw& rnd);

// The system raises every timer interval below this to it.
inline constexpr int32_t kShortestTimerMs = 10;
// The interval the timer really delivers.
int32_t DeliveredInterval(int32_t interval_ms);

// Keeps the animation at one step per delivered interval even when a tick
// comes late (slow drawing, a busy machine): a late tick runs the steps that
// were due, up to kMaxStepsPerTick; a longer stall is not made up.
class TickPacer {
 public:
  static constexpr int kMaxStepsPerTick = 4;
  explicit TickPacer(int32_t interval_ms = 100) : period_(DeliveredInterval(interval_ms)) {}
  // Steps to run for a tick that came elapsed_ms after the previous one (or
  // after the start). Every tick runs at least one step.
  int Steps(double elapsed_ms);
  double Period() const { return period_; }

 private:
  double period_;
  double due_ = 0;  // time not yet turned into steps
};

// The time between two refreshes of a display that refreshes hz times a
// second; 0 and 1 (the hardware's default) and anything unknown count as 60.
inline constexpr int32_t kDefaultRefreshHz = 60;
double RefreshPeriodMs(int32_t hz);

// When a finished frame goes to the window: time is cut into refresh periods
// from the start, and each period sends at most one frame. A frame that is
// not due stays in memory until a later wake-up.
class PresentClock {
 public:
  explicit PresentClock(double refresh_ms = 1000.0 / kDefaultRefreshHz) : refresh_(refresh_ms) {}
  // Whether a frame ready at now_ms (since the start) may be sent.
  bool Due(double now_ms) const;
  // A frame was sent at now_ms: none more in its period.
  void Presented(double now_ms);
  double Refresh() const { return refresh_; }

 private:
  double Period(double now_ms) const;
  double refresh_;
  double last_ = -1;  // the period of the last frame sent
};

// The animation timer's period: one wake-up per step, but not more often than
// the display refreshes (the steps then run several to a wake-up, at most
// TickPacer::kMaxStepsPerTick − 1 so that the pacer never drops one). When a
// whole number of steps lasts at least one refresh and less than
// kWholeStepsSlack refreshes, the period is those steps: every wake-up runs
// them and shows one frame (100 steps a second on a 60 Hz display: 50 frames
// of 2 steps, rather than 60 frames of 1 or 2 steps for a fifth more work).
inline constexpr double kWholeStepsSlack = 1.25;
int32_t WakePeriod(int32_t interval_ms, double refresh_ms);

// Tells a step drawn in full that cannot change a pixel: every sprite is
// drawn where it was in every step since the one before the last step drawn
// in full. The steps in between then restored nothing, and laying the same
// images again in the same order gives the same pixels, with tracers or
// without.
struct DrawnAt {
  int32_t X = 0, Y = 0;
  bool operator==(const DrawnAt&) const = default;
};
class StillSteps {
 public:
  // Where the sprites were drawn in the step just run, in order, and whether
  // it was drawn in full: whether it may have changed a pixel (for a step not
  // shown, whether any sprite moved and so restored strips).
  bool Changes(const std::vector<DrawnAt>& at, bool full = true);
  // Something else drew (a repaint): the next steps count as changes.
  void Reset() { run_ = 0; }

 private:
  std::vector<DrawnAt> last_;
  int run_ = 0;        // steps in a row drawn at last_, this one included
  int sinceFull_ = 0;  // steps since the last one drawn in full
};

// While the saver is covered its timer only looks, this often, whether it
// shows again.
inline constexpr int32_t kCoveredCheckMs = 500;

// Why the animation may have nothing to show: it sleeps (no timer at all)
// while any of them holds.
struct Visibility {
  bool minimised = false;
  bool covered = false;  // no pixel of the window is visible
  bool display_off = false;
  bool Animating() const { return !minimised && !covered && !display_off; }
};

// The size factor of one sprite: SizeRandom → (draw × 125 + 25) / 100
// (0.25 to 1.5), otherwise SpriteSize / 100.
float SizeFactor(const SettingsRecord& s, const Draw& rnd);

// Where and how fast a sprite starts, in the saver window's pixels.
struct SpriteStart {
  int32_t BdrX = 0, BdrY = 0;
  int32_t Dx = 0, Dy = 0;
  int32_t X = 0, Y = 0;
  bool operator==(const SpriteStart&) const = default;
};

// The largest X and Y of a sprite of uWidth × uHeight pixels in an area whose
// right and bottom edges are right and bottom: it may run 20 % of its size
// past them before it bounces back.
struct SpriteBorders {
  int32_t BdrX = 0, BdrY = 0;
  bool operator==(const SpriteBorders&) const = default;
};
SpriteBorders BordersOf(int32_t uWidth, int32_t uHeight, int32_t right, int32_t bottom);

// The start of a sprite of uWidth × uHeight pixels and size factor scale in
// an area whose right and bottom edges are right and bottom. Draws, in this
// order: Dx and Dy (SpeedRandom only), then X, then Y.
SpriteStart StartOf(const SettingsRecord& s, float scale, int32_t uWidth, int32_t uHeight, int32_t right,
                    int32_t bottom, const Draw& rnd);

}  // namespace pellow
