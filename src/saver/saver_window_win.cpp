// frmSSaver: the window of the running saver. Its load builds the sprites over
// the desktop snapshot and starts its timer; every tick moves and draws them;
// input ends the saver, or opens the password prompt when a password is set.
#include "saver/saver_window_win.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "common/forms_win.h"
#include "engine/paint_win.h"
#include "engine/random.h"
#include "password/login_win.h"
#include "saver/wallpaper_win.h"
#include "resources/resource_ids.h"
#include "store/settings_store_win.h"

namespace pellow {
namespace {

constexpr wchar_t kClassName[] = L"PellowSaver";
// Drives the animation where no waitable timer can be made.
constexpr UINT_PTR ssTimer = 1;
// CreateWaitableTimerExW: a timer that keeps its time to the millisecond
// (Windows 10 1803 and later).
constexpr DWORD kHighResolutionTimer = 0x2;
// Preview only: notices that the host window went away.
constexpr UINT_PTR kHostWatchTimer = 2;
constexpr UINT kHostWatchMs = 250;

float DrawRnd() { return Rnd(); }

// GUID_CONSOLE_DISPLAY_STATE: the display is off (0), on (1) or dimmed (2).
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

// The highest refresh rate among the displays on the desktop (a frame shown
// on several goes at the pace of the fastest); 0 when none says.
int32_t DisplayRefreshHz() {
  int32_t best = 0;
  DISPLAY_DEVICEW dd{};
  dd.cb = sizeof dd;
  for (DWORD i = 0; ::EnumDisplayDevicesW(nullptr, i, &dd, 0); ++i, dd.cb = sizeof dd) {
    if (!(dd.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) continue;
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    if (::EnumDisplaySettingsW(dd.DeviceName, ENUM_CURRENT_SETTINGS, &dm) &&
        static_cast<int32_t>(dm.dmDisplayFrequency) > best)
      best = static_cast<int32_t>(dm.dmDisplayFrequency);
  }
  if (best <= 1) {
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    if (::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &dm)) best = static_cast<int32_t>(dm.dmDisplayFrequency);
  }
  return best;
}

// Whether the windows above `w` (later in the z-order, visible, not
// minimised) hide all of it.
bool HiddenByWindowsAbove(HWND w) {
  using UniqueRegion = Unique<GdiTraits<HRGN>>;
  RECT r{};
  if (!::GetWindowRect(w, &r)) return false;
  UniqueRegion shown(::CreateRectRgnIndirect(&r));
  if (!shown) return false;
  for (HWND h = ::GetWindow(w, GW_HWNDPREV); h != nullptr; h = ::GetWindow(h, GW_HWNDPREV)) {
    RECT o{};
    if (!::IsWindowVisible(h) || ::IsIconic(h) || !::GetWindowRect(h, &o)) continue;
    UniqueRegion above(::CreateRectRgnIndirect(&o));
    if (above && ::CombineRgn(shown.get(), shown.get(), above.get(), RGN_DIFF) == NULLREGION) return true;
  }
  return false;
}

// The saver was started with this set (to any value but 0): every step is
// sent at once, as before frames were paced to the display.
bool EveryStepAsked() {
  wchar_t v[8] = {};
  const DWORD n = ::GetEnvironmentVariableW(L"PELLOW_PRESENT_EVERY_STEP", v, 8);
  return n > 0 && n < 8 && !(v[0] == L'0' && v[1] == 0);
}

}  // namespace

bool AnimationTick(SaverState& s, double now_ms) {
  const int steps = s.pacer.Steps(now_ms - s.last_tick_ms);
  s.last_tick_ms = now_ms;
  // Sprites with tracers draw every step in full: their marks build up.
  const bool allTracers = !s.sprites.empty() && std::all_of(s.sprites.begin(), s.sprites.end(), [](const auto& sp) {
    return sp != nullptr && sp->TRACERS;
  });
  try {
    std::vector<DrawnAt> at;
    for (int n = 0; n < steps; ++n) {
      // Only the last step of a wake-up can reach the screen: the ones before
      // it only restore what their sprites uncover (in the measuring mode
      // every step is drawn in full and sent).
      const bool full = s.present_every_step || n == steps - 1;
      const bool unsent = SpritesPending(s.canvases);
      {
        // Each sprite is drawn where the last step left it, then moves on.
        const SpriteBatch tick(s.canvases, false, full ? TickDrawing::Full : TickDrawing::Unseen);
        for (const auto& sprite : s.sprites)
          if (sprite) sprite->AutoMove(s.sprites);
      }
      at.clear();
      for (const auto& sprite : s.sprites)
        if (sprite) at.push_back({sprite->DrawnX(), sprite->DrawnY()});
      const bool changes = s.still.Changes(at, full || allTracers);
      if (!full && !allTracers) continue;
      if (!changes && !unsent) {
        DropUnsentSprites(s.canvases);  // the same pixels again: nothing to send
      } else if (s.present_every_step) {
        PresentSprites(s.canvases);
      }
    }
  } catch (const std::bad_alloc&) {
    // Out of memory in the middle of a tick: the tick is dropped, the saver
    // goes on (and stays protected) rather than the process ending.
  }
  if (s.present_every_step || !SpritesPending(s.canvases) || !s.present.Due(now_ms)) return false;
  if (!PresentSprites(s.canvases)) return false;
  s.present.Presented(now_ms);
  return true;
}

SaverState::SaverState(SaverParams params)
    : mode(params.mode),
      area(params.area),
      preview_host(params.preview_host),
      intrusion_seen(params.intrusion_seen),
      instance_lock(std::move(params.instance_lock)),
      display(std::move(params.display)),
      present_every_step(params.present_every_step || EveryStepAsked()) {}

namespace {

class SaverForm : public FormBase {
 public:
  explicit SaverForm(SaverParams params) : state_(std::move(params)) {}
  static FormClass Class() {
    // One DC of its own that every sprite draws on, kept across reparenting.
    return {.name = kClassName,
            .style = CS_OWNDC | CS_DBLCLKS,
            .background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)),
            .icon = IDI_PELLOW};
  }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  const SaverState& state() const { return state_; }

 private:
  bool FullScreen() const { return state_.mode == SaverMode::FullScreen; }
  void OnLoad();
  void OnTimer();
  double NowMs() const;
  void Pace();
  void SetWake(int32_t ms);
  void OnDisplayPower(const POWERBROADCAST_SETTING& ps);
  void OnDisplayChange();
  void OnPlaced();
  void OnPaint();
  LRESULT OnEraseBackground(WPARAM wp, LPARAM lp);
  void OnInput();
  void OnMouseMove(int32_t x, int32_t y);
  void OnCloseRequest();
  void OnDeactivated();
  void ShowLogin();
  void Unload() { ::DestroyWindow(hwnd()); }
  void OnUnload();

  SaverState state_;
  bool unloading_ = false;  // no prompt opens for a saver going away
};

LRESULT SaverForm::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      RegisterForm(hwnd());
      OnLoad();
      return 0;
    case WM_DISPLAYCHANGE:
      OnDisplayChange();
      Pace();  // another refresh rate, perhaps
      return 0;
    case WM_DPICHANGED: OnDisplayChange(); return 0;
    case WM_SIZE:
      state_.visibility.minimised = wp == SIZE_MINIMIZED;
      Pace();
      break;
    case WM_POWERBROADCAST:
      if (wp == PBT_POWERSETTINGCHANGE && lp != 0) OnDisplayPower(*reinterpret_cast<const POWERBROADCAST_SETTING*>(lp));
      return TRUE;
    case WM_WINDOWPOSCHANGED: OnPlaced(); break;  // the default sends WM_SIZE and WM_MOVE
    case WM_TIMER:
      if (wp == ssTimer) OnTimer();
      if (wp == kHostWatchTimer && !::IsWindow(state_.preview_host)) Unload();
      return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBackground(wp, lp);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_CHAR:
    // System keys too: Alt (and with it Alt+F4, Alt+Tab) is input like any
    // key, never the system's menu or close command.
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR: OnInput(); return msg == WM_XBUTTONDOWN || msg == WM_XBUTTONDBLCLK ? TRUE : 0;
    case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
    case WM_CLOSE: OnCloseRequest(); return 0;
    case WM_SYSCOMMAND:
      switch (wp & 0xFFF0) {
        case SC_CLOSE: OnCloseRequest(); return 0;
        case SC_SCREENSAVE: return 0;  // this is the saver already
        default: break;
      }
      break;
    case WM_ACTIVATEAPP:
      if (!wp) OnDeactivated();
      return 0;
    case WM_DESTROY: OnUnload(); return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd(), msg, wp, lp);
}

void SaverForm::OnLoad() {
  SaverState& s = state_;
  // Refused on a huge desktop, the snapshot is missing and the saver draws
  // over black.
  const RECT desk = s.display.desktopArea();
  s.snapshot_origin = {desk.left, desk.top};
  s.snapshot = TakeBackground(s.mode == SaverMode::FullScreen, s.area, desk, *s.display.surfaces, s.wallpaper);
  s.settings = LoadSettings();
  {
    ssEngine engine(s.canvases, *s.display.surfaces);
    s.sprites.clear();
    s.sprites.resize(static_cast<size_t>(s.settings.SpriteCount > 0 ? s.settings.SpriteCount : 0));
    for (int32_t i = 0; i < static_cast<int32_t>(s.sprites.size()); ++i) {
      const float f = SizeFactor(s.settings, DrawRnd);
      float scaleW = f, scaleH = f;
      auto sprite = engine.CreateSprite(hwnd(), s.snapshot.dc(), s.area, s.settings.gidb_bitmap, RGB(0, 0, 0), 1, 1, 1,
                                        scaleW, scaleH, i);
      if (!sprite) continue;
      const SpriteStart st =
          StartOf(s.settings, f, sprite->uWidth, sprite->uHeight, s.area.right, s.area.bottom, DrawRnd);
      sprite->BdrX = st.BdrX;
      sprite->BdrY = st.BdrY;
      sprite->Dx = st.Dx;
      sprite->Dy = st.Dy;
      sprite->X = st.X;
      sprite->Y = st.Y;
      sprite->DDx = 1;
      sprite->DDy = 1;
      sprite->TRACERS = s.settings.TracersOn;
      sprite->Blank = s.settings.Blank;
      s.sprites[static_cast<size_t>(i)] = std::move(sprite);
    }
    s.interval = TimerInterval(s.settings, DrawRnd);
    s.pacer = TickPacer(s.interval);
    ::QueryPerformanceFrequency(&s.ticks_per_second);
    ::QueryPerformanceCounter(&s.started);
    s.display_notify.reset(
        ::RegisterPowerSettingNotification(hwnd(), &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE));
    Pace();
  }  // the engine goes; the sprites stay
  if (s.mode == SaverMode::Preview) ::SetTimer(hwnd(), kHostWatchTimer, kHostWatchMs, nullptr);
  if (FullScreen()) ::ShowCursor(FALSE);
}

double SaverForm::NowMs() const {
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  if (state_.ticks_per_second.QuadPart <= 0) return state_.last_tick_ms + state_.pacer.Period();
  return 1000.0 * static_cast<double>(now.QuadPart - state_.started.QuadPart) /
         static_cast<double>(state_.ticks_per_second.QuadPart);
}

void SaverForm::OnTimer() {
  SaverState& s = state_;
  // Looked at a few times a second, not at every wake-up: under Wine each
  // look at another window is a round trip to its server.
  const double now = NowMs();
  bool covered = s.visibility.covered;
  if (covered || now - s.cover_checked_ms >= kCoveredCheckMs / 2.0) {
    s.cover_checked_ms = now;
    covered = ::IsWindowVisible(hwnd()) && HiddenByWindowsAbove(hwnd());
  }
  if (covered != s.visibility.covered) {
    s.visibility.covered = covered;
    Pace();
  }
  if (!covered) AnimationTick(s, NowMs());
}

// Sets the animation timer for what there is to do: a wake-up per step, not
// more often than the display refreshes (every step in the measuring mode),
// or none at all while nothing shows.
void SaverForm::Pace() {
  SaverState& s = state_;
  if (s.interval <= 0 || unloading_) return;
  int32_t wake = 0;
  if (s.visibility.Animating()) {
    const double refresh = RefreshPeriodMs(DisplayRefreshHz());
    if (refresh != s.present.Refresh()) s.present = PresentClock(refresh);
    wake = s.present_every_step ? DeliveredInterval(s.interval) : WakePeriod(s.interval, refresh);
  } else if (!s.visibility.minimised && !s.visibility.display_off) {
    // Covered: with a compositing desktop no repaint says when it shows
    // again, so a slow look now and then does.
    wake = kCoveredCheckMs;
  }
  if (wake == s.wake_ms) return;
  if (s.wake_ms == 0 || s.wake_ms == kCoveredCheckMs) s.last_tick_ms = NowMs();  // a sleep is not made up for
  s.wake_ms = wake;
  SetWake(wake);
}

// Wakes the animation every `ms` (0: no more): a waitable timer that the
// message loop waits on. SetTimer's wake-ups fall on the system clock's ticks
// (15.6 ms by default on Windows: asking for 20 ms gives 31), a
// high-resolution timer keeps the period asked for. SetTimer where no timer
// can be made, and in the measuring mode (as before frames were paced).
void SaverForm::SetWake(int32_t ms) {
  SaverState& s = state_;
  if (ms <= 0) {
    if (s.wake_timer) ::CancelWaitableTimer(s.wake_timer.get());
    ::KillTimer(hwnd(), ssTimer);
    return;
  }
  if (!s.wake_timer && !s.present_every_step) {
    s.wake_timer.reset(::CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS));
    if (!s.wake_timer) s.wake_timer.reset(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
    if (s.wake_timer) s.wake_wait = LoopWait(s.wake_timer.get(), [this] { OnTimer(); });
  }
  LARGE_INTEGER due{};
  due.QuadPart = -10000LL * ms;  // relative, in 100 ns units
  if (s.wake_timer && ::SetWaitableTimer(s.wake_timer.get(), &due, ms, nullptr, nullptr, FALSE)) {
    ::KillTimer(hwnd(), ssTimer);  // in case an earlier period could only be set that way
    return;
  }
  ::SetTimer(hwnd(), ssTimer, static_cast<UINT>(ms), nullptr);
}

void SaverForm::OnDisplayPower(const POWERBROADCAST_SETTING& ps) {
  if (ps.PowerSetting != kConsoleDisplayState || ps.DataLength < sizeof(DWORD)) return;
  DWORD state = 0;
  std::memcpy(&state, ps.Data, sizeof state);
  state_.visibility.display_off = state == 0;
  Pace();
}

// The desktop changed (a monitor added or removed, another resolution or
// orientation, another scale): the full-screen saver covers the new desktop
// at once, its snapshot extended to it, every sprite's borders set for the
// new size (one left outside comes back in by the usual bounce), and goes on
// running. The preview follows its host, not the screen.
void SaverForm::OnDisplayChange() {
  if (!FullScreen()) return;
  SaverState& s = state_;
  const RECT desk = s.display.desktopArea();
  const int32_t w = desk.right - desk.left, h = desk.bottom - desk.top;
  if (w <= 0 || h <= 0) return;
  RECT covered{};
  ::GetWindowRect(hwnd(), &covered);
  if (::EqualRect(&covered, &desk) && s.area.left == 0 && s.area.top == 0 && s.area.right == w && s.area.bottom == h)
    return;

  s.area = {0, 0, w, h};
  if (s.wallpaper)
    s.snapshot = DrawWallpaper(s.area, desk, ReadWallpaperScene(), *s.display.surfaces);
  else
    ExtendSnapshot(s.snapshot, s.snapshot_origin, desk, covered, *s.display.surfaces);
  s.snapshot_origin = {desk.left, desk.top};
  ::SetWindowPos(hwnd(), nullptr, desk.left, desk.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  for (const auto& sprite : s.sprites) {
    if (!sprite) continue;
    sprite->SurfacesChanged();
    sprite->hDisplayBack = s.snapshot.dc();
    sprite->ScreenW = w;
    sprite->ScreenH = h;
    const SpriteBorders b = BordersOf(sprite->uWidth, sprite->uHeight, s.area.right, s.area.bottom);
    sprite->BdrX = b.BdrX;
    sprite->BdrY = b.BdrY;
  }
  // The window moved under the pointer: the next move only records where it is.
  s.move.Reset();
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Something placed the shown full-screen saver elsewhere than over the whole
// desktop: it covers it again.
void SaverForm::OnPlaced() {
  if (!FullScreen() || !::IsWindowVisible(hwnd()) || ::IsIconic(hwnd())) return;
  const RECT desk = state_.display.desktopArea();
  RECT now{};
  ::GetWindowRect(hwnd(), &now);
  if (!::EqualRect(&now, &desk)) OnDisplayChange();
}

void SaverForm::OnPaint() {
  state_.still.Reset();  // the sprites are drawn again over the repainted window
  PAINTSTRUCT ps{};
  ::BeginPaint(hwnd(), &ps);
  // The whole window, not only what needs painting: it then shows nothing but
  // the background, and the sprites know where their images may still lie.
  if (!state_.settings.Blank && state_.snapshot) {
    PaintSnapshot(state_.snapshot, hwnd());
  } else {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    ::FillRect(WindowDC::Whole(hwnd()).get(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
  ::EndPaint(hwnd(), &ps);
  SpriteSurfacesRepainted(state_.canvases, true);
}

LRESULT SaverForm::OnEraseBackground(WPARAM wp, LPARAM lp) {
  // The snapshot covers the whole window: erasing to black first would flash.
  if (!state_.settings.Blank && state_.snapshot) return 1;
  return ::DefWindowProcW(hwnd(), WM_ERASEBKGND, wp, lp);
}

void SaverForm::OnInput() {
  ClearEmptyPassword(state_.settings);
  if (state_.settings.PassActif) {
    ShowLogin();
  } else if (FullScreen()) {
    Unload();
  }
}

void SaverForm::OnMouseMove(int32_t x, int32_t y) {
  ClearEmptyPassword(state_.settings);
  if (!FullScreen()) return;
  if (!state_.move.Qualifies(x, y)) {
    state_.move.Record(x, y);
    return;
  }
  if (state_.settings.PassActif) {
    state_.move.Reset();
    ShowLogin();
  } else {
    Unload();
  }
}

// Alt+F4, the system close command or WM_CLOSE from anywhere: a protected
// full-screen saver treats it as input (the prompt opens); a preview, which its
// host closes to stop it, and an unprotected saver end.
void SaverForm::OnCloseRequest() {
  ClearEmptyPassword(state_.settings);
  if (AnswerToCloseRequest(state_.mode == SaverMode::Preview, state_.settings.PassActif) == CloseAnswer::ShowPrompt) {
    ShowLogin();
  } else {
    Unload();
  }
}

// Another program took the foreground (Alt+Tab, Ctrl+Esc): a protected
// full-screen saver comes back on top with the prompt.
void SaverForm::OnDeactivated() {
  if (!FullScreen()) return;
  ClearEmptyPassword(state_.settings);
  if (!state_.settings.PassActif) return;
  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowLogin();
}

// The prompt, modeless and without owner, made when it is not open; the
// saver keeps running behind it.
void SaverForm::ShowLogin() {
  if (unloading_) return;
  if (state_.login) {
    RaiseLogin(state_.login);
    return;
  }
  LoginParams p;
  p.password = state_.settings.PassMot;
  p.full_screen = FullScreen();
  p.intrusion_seen = state_.intrusion_seen;
  // The prompt ends the saver itself: there is no prompt to dismiss then.
  p.unload_saver = [this] {
    state_.login = nullptr;
    Unload();
  };
  p.opened = [this](HWND prompt) { state_.login = prompt; };
  p.closed = [this] { state_.login = nullptr; };
  OpenLogin(hwnd(), std::move(p));
}

void SaverForm::OnUnload() {
  SaverState& s = state_;
  unloading_ = true;
  // A prompt left open has nothing to protect any more; it goes first, so the
  // cursor counts it gives back are balanced before the saver's own.
  // Until it is gone it stays the saver's prompt: input that comes meanwhile
  // (the activation leaving it) finds it instead of opening another.
  if (s.login) DismissLogin(s.login);
  SetWake(0);
  s.wake_wait.Reset();
  s.wake_ms = 0;
  s.display_notify.reset();
  ::KillTimer(hwnd(), kHostWatchTimer);
  for (auto& sprite : s.sprites) sprite.reset();
  s.sprites.clear();
  ReleaseLogoCache();
  s.snapshot.reset();
  int previous = 0;
  ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0);
  if (FullScreen()) ::ShowCursor(TRUE);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  // From here on another saver may start, while this process may still show
  // the intrusion message.
  s.instance_lock.reset();
}

SaverForm* FormOf(HWND saver) {
  wchar_t cls[32] = {};
  if (!saver || !::GetClassNameW(saver, cls, 32) || std::wcscmp(cls, kClassName) != 0) return nullptr;
  return reinterpret_cast<SaverForm*>(::GetWindowLongPtrW(saver, GWLP_USERDATA));
}

}  // namespace

HWND LoadSaverWindow(SaverParams params) {
  FormPlacement p;
  p.style = WS_POPUP | WS_CLIPCHILDREN;
  p.width = params.area.right - params.area.left;
  p.height = params.area.bottom - params.area.top;
  return CreateForm(std::make_unique<SaverForm>(std::move(params)), p, L"Pellow - Screen Saver");
}

const SaverState* SaverStateOf(HWND saver) {
  const SaverForm* form = FormOf(saver);
  return form ? &form->state() : nullptr;
}

void UnloadSaverWindow(HWND saver) {
  if (FormOf(saver)) ::DestroyWindow(saver);
}

}  // namespace pellow
