// frmSSaver: the full-screen (or preview) window that animates the sprites.
// Everything one running saver has lives in its SaverState, owned by its
// window from the load to the unload.
#pragma once
#include <windows.h>

#include <cstdint>

#include "common/forms_win.h"
#include "common/desktop_win.h"
#include "common/handles_win.h"
#include "common/rect.h"
#include "engine/sprite_win.h"
#include "saver/capture_win.h"
#include "saver/saver_rules.h"
#include "store/settings.h"

namespace pellow {

// How the saver runs: over the whole desktop, or inside the display settings'
// preview box (the historical run modes 1 and 4).
enum class SaverMode : int32_t { FullScreen = 1, Preview = 4 };

// What the saver window asks about the display: where the desktop lies (read
// again whenever the display changes) and where its surfaces come from. The
// system's by default; tests pass stand-ins, which must outlive the window.
struct SaverDisplay {
  DesktopAreaSource desktopArea = DesktopArea;
  const SurfaceAllocator* surfaces = &SystemSurfaces();
};

// What the start-up hands to the saver it loads.
struct SaverParams {
  SaverMode mode = SaverMode::FullScreen;
  // The area the saver covers, in its window's coordinates: (0, 0) to the
  // desktop's size in full screen, the host's client rectangle in the preview.
  Rect32 area;
  HWND preview_host = nullptr;  // the preview's host window
  bool intrusion_seen = false;  // this start found the start-up guard armed
  // The single-instance lock the start-up took; the saver gives it up when it
  // unloads, so a saver started after that runs even while this process
  // lives on (with the intrusion message, say).
  UniqueHandle instance_lock;
  SaverDisplay display;
  // Every step sent to the window at once, as soon as it is drawn, instead of
  // at most one frame per display refresh (for measuring what that saves).
  bool present_every_step = false;
};

// One running saver's data: what the start-up gave it, what its load made.
struct SaverState {
  explicit SaverState(SaverParams params);

  SaverMode mode;
  Rect32 area;  // follows the desktop when the display changes (full screen)
  HWND preview_host;
  bool intrusion_seen;
  UniqueHandle instance_lock;
  SaverDisplay display;

  SettingsRecord settings;  // loaded at the load
  Snapshot snapshot;        // empty when refused: the sprites draw over black
  POINT snapshot_origin{};  // where on the screen the snapshot was read from
  bool wallpaper = false;   // the snapshot is the wallpaper, not the screen
  SpriteCanvases canvases;  // declared before the sprites that draw through them
  SpriteList sprites;       // walked in index order every tick
  int32_t interval = 0;     // ssTimer's interval, ms
  TickPacer pacer;
  bool present_every_step = false;
  PresentClock present;     // one frame per display refresh
  StillSteps still;         // steps that change no pixel send nothing
  double last_tick_ms = 0;  // the last wake-up, ms since the load
  LARGE_INTEGER started{};  // the load, in performance-counter ticks
  LARGE_INTEGER ticks_per_second{};
  int32_t wake_ms = 0;               // the animation timer's period; 0 while it sleeps
  UniqueHandle wake_timer;           // the animation's timer, made at its first start
  LoopWait wake_wait;                // the message loop runs the animation when it fires
  Visibility visibility;             // the animation sleeps while nothing shows
  double cover_checked_ms = -1e9;    // when the windows above were last looked at
  UniquePowerNotify display_notify;  // the display's on/off changes, while registered
  MouseMoveFilter move;
  HWND login = nullptr;  // the exit prompt while it is open
};

// One wake-up of the animation at now_ms after the load: the steps that are
// due are drawn in memory, and the frame goes to the window when the display
// is ready for a new one and something changed (every step at once with
// present_every_step). True when pixels were sent.
bool AnimationTick(SaverState& s, double now_ms);

// Creates the saver window over params.area and runs its load (snapshot,
// settings, sprites, timer). It is not shown yet: start-up places and shows it.
// Null when the window cannot be made (the parameters, lock included, are
// released then).
HWND LoadSaverWindow(SaverParams params);

// The state of saver window `saver`, or null when it is not one (any more).
const SaverState* SaverStateOf(HWND saver);

// Unloads saver window `saver` (stops the animation, closes its prompt,
// releases the sprites, the snapshot and the lock, restores the cursor and the
// system state). Nothing when it is not a saver window.
void UnloadSaverWindow(HWND saver);

}  // namespace pellow
