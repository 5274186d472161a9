// frmSSaver: the window of the running saver. Its load builds the sprites over
// the desktop snapshot and starts ssTimer; every tick moves and draws them;
// input ends the saver, or opens the password prompt when a password is set.
#include "saver/saver_window_win.h"

#include <windowsx.h>

#include <new>

#include "common/forms_win.h"
#include "engine/paint_win.h"
#include "engine/random.h"
#include "engine/sprite_win.h"
#include "password/login_win.h"
#include "resources/resource_ids.h"
#include "saver/capture_win.h"
#include "saver/saver_rules.h"
#include "store/globals.h"
#include "store/settings_store_win.h"
#include "app/startup_win.h"

namespace pellow {
namespace {

constexpr wchar_t kClassName[] = L"PellowSaver";
constexpr UINT_PTR ssTimer = 1;
// Preview only: notices that the host window went away.
constexpr UINT_PTR kHostWatchTimer = 2;
constexpr UINT kHostWatchMs = 250;

class SaverForm : public FormBase {
 public:
  explicit SaverForm(const SaverDisplay& display) : display_(display) {}
  ~SaverForm();
  static FormClass Class() {
    // One DC of its own that every sprite draws on, kept across reparenting.
    return {.name = kClassName,
            .style = CS_OWNDC | CS_DBLCLKS,
            .background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)),
            .icon = IDI_PELLOW};
  }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);

 private:
  void OnLoad();
  void OnTimer();
  void OnDisplayChange();
  void OnPlaced();
  void OnPaint();
  LRESULT OnEraseBackground(WPARAM wp, LPARAM lp);
  void OnInput();
  void OnMouseMove(int32_t x, int32_t y);
  void OnCloseRequest();
  void OnDeactivated();
  void OnUnload();

  SaverDisplay display_;
  POINT snapshotOrigin_{};  // where on the screen the snapshot was read from
  MouseMoveFilter move_;
  TickPacer pacer_;
  LARGE_INTEGER last_tick_{};
  LARGE_INTEGER ticks_per_second_{};
  int interval_ = 0;
};

SaverForm* g_saver = nullptr;

SaverForm::~SaverForm() {
  if (g_saver == this) g_saver = nullptr;
}

int g_last_interval = 0;

float DrawRnd() { return Rnd(); }

LRESULT SaverForm::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      g_saver = this;
      RegisterForm(hwnd());
      OnLoad();
      return 0;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
      OnDisplayChange();
      return 0;
    case WM_WINDOWPOSCHANGED:
      OnPlaced();
      break;  // the default sends WM_SIZE and WM_MOVE
    case WM_TIMER:
      if (wp == ssTimer) OnTimer();
      if (wp == kHostWatchTimer && !::IsWindow(PreviewParent)) UnloadSaverWindow();
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return OnEraseBackground(wp, lp);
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
    case WM_SYSCHAR:
      OnInput();
      return msg == WM_XBUTTONDOWN || msg == WM_XBUTTONDBLCLK ? TRUE : 0;
    case WM_MOUSEMOVE:
      OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_CLOSE:
      OnCloseRequest();
      return 0;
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
    case WM_DESTROY:
      OnUnload();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd(), msg, wp, lp);
}

void SaverForm::OnLoad() {
  // Refused on a huge desktop, the snapshot is missing and the saver draws
  // over black.
  const RECT desk = display_.desktopArea();
  snapshotOrigin_ = {desk.left, desk.top};
  CaptureDesktop(SnapshotDC, SnapshotInfo, ScreenRect, desk, *display_.surfaces);
  Settings = LoadSettings();
  {
    ssEngine engine(SaverCanvases, *display_.surfaces);
    Sprites.clear();
    Sprites.resize(static_cast<size_t>(Settings.SpriteCount > 0 ? Settings.SpriteCount : 0));
    for (int32_t i = 0; i < static_cast<int32_t>(Sprites.size()); ++i) {
      const float s = SizeFactor(Settings, DrawRnd);
      float scaleW = s, scaleH = s;
      auto sprite = engine.CreateSprite(hwnd(), SnapshotDC, ScreenRect, Settings.gidb_bitmap, RGB(0, 0, 0), 1, 1,
                                        1, scaleW, scaleH, i);
      if (!sprite) continue;
      const SpriteStart st =
          StartOf(Settings, s, sprite->uWidth, sprite->uHeight, ScreenRect.right, ScreenRect.bottom, DrawRnd);
      sprite->BdrX = st.BdrX;
      sprite->BdrY = st.BdrY;
      sprite->Dx = st.Dx;
      sprite->Dy = st.Dy;
      sprite->X = st.X;
      sprite->Y = st.Y;
      sprite->DDx = 1;
      sprite->DDy = 1;
      sprite->TRACERS = Settings.TracersOn;
      sprite->Blank = Settings.Blank;
      Sprites[static_cast<size_t>(i)] = std::move(sprite);
    }
    interval_ = TimerInterval(Settings, DrawRnd);
    g_last_interval = interval_;
    pacer_ = TickPacer(interval_);
    ::QueryPerformanceFrequency(&ticks_per_second_);
    ::QueryPerformanceCounter(&last_tick_);
    ::SetTimer(hwnd(), ssTimer, static_cast<UINT>(interval_), nullptr);
  }  // the engine goes; the sprites stay in Sprites
  if (RunMode == kRunModePreview) ::SetTimer(hwnd(), kHostWatchTimer, kHostWatchMs, nullptr);
  if (RunMode == kRunModeFullScreen) ::ShowCursor(FALSE);
}

void SaverForm::OnTimer() {
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  const double elapsed_ms = ticks_per_second_.QuadPart > 0
                                ? 1000.0 * static_cast<double>(now.QuadPart - last_tick_.QuadPart) /
                                      static_cast<double>(ticks_per_second_.QuadPart)
                                : pacer_.Period();
  last_tick_ = now;
  const int steps = pacer_.Steps(elapsed_ms);
  try {
    for (int n = 0; n < steps; ++n) {
      const SpriteBatch tick(SaverCanvases);  // the tick's drawing reaches the window when it ends
      for (const auto& sprite : Sprites)
        if (sprite) sprite->AutoMove(Sprites);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory in the middle of a tick: the tick is dropped, the saver
    // goes on (and stays protected) rather than the process ending.
  }
}

// The desktop changed (a monitor added or removed, another resolution or
// orientation, another scale): the full-screen saver covers the new desktop
// at once, its snapshot extended to it, every sprite's borders set for the
// new size (one left outside comes back in by the usual bounce), and goes on
// running. The preview follows its host, not the screen.
void SaverForm::OnDisplayChange() {
  if (RunMode != kRunModeFullScreen) return;
  const RECT desk = display_.desktopArea();
  const int32_t w = desk.right - desk.left, h = desk.bottom - desk.top;
  if (w <= 0 || h <= 0) return;
  RECT covered{};
  ::GetWindowRect(hwnd(), &covered);
  if (::EqualRect(&covered, &desk) && ScreenRect.left == 0 && ScreenRect.top == 0 && ScreenRect.right == w &&
      ScreenRect.bottom == h)
    return;

  ExtendSnapshot(SnapshotDC, SnapshotInfo, snapshotOrigin_, desk, covered, *display_.surfaces);
  snapshotOrigin_ = {desk.left, desk.top};
  ScreenRect = {0, 0, w, h};
  ::SetWindowPos(hwnd(), nullptr, desk.left, desk.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  for (const auto& sprite : Sprites) {
    if (!sprite) continue;
    sprite->SurfacesChanged();
    sprite->hDisplayBack = SnapshotDC;
    sprite->ScreenW = w;
    sprite->ScreenH = h;
    const SpriteBorders b = BordersOf(sprite->uWidth, sprite->uHeight, ScreenRect.right, ScreenRect.bottom);
    sprite->BdrX = b.BdrX;
    sprite->BdrY = b.BdrY;
  }
  // The window moved under the pointer: the next move only records where it is.
  move_.Reset();
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Something placed the shown full-screen saver elsewhere than over the whole
// desktop: it covers it again.
void SaverForm::OnPlaced() {
  if (RunMode != kRunModeFullScreen || !::IsWindowVisible(hwnd()) || ::IsIconic(hwnd())) return;
  const RECT desk = display_.desktopArea();
  RECT now{};
  ::GetWindowRect(hwnd(), &now);
  if (!::EqualRect(&now, &desk)) OnDisplayChange();
}

void SaverForm::OnPaint() {
  PAINTSTRUCT ps{};
  ::BeginPaint(hwnd(), &ps);
  if (!Settings.Blank && SnapshotDC) PaintSnapshot(SnapshotDC, SnapshotInfo, hwnd());
  ::EndPaint(hwnd(), &ps);
  SpriteSurfacesRepainted(SaverCanvases);
}

LRESULT SaverForm::OnEraseBackground(WPARAM wp, LPARAM lp) {
  // The snapshot covers the whole window: erasing to black first would flash.
  if (!Settings.Blank && SnapshotDC) return 1;
  return ::DefWindowProcW(hwnd(), WM_ERASEBKGND, wp, lp);
}

void SaverForm::OnInput() {
  ClearEmptyPassword(Settings);
  if (Settings.PassActif) {
    ShowLogin();
  } else if (RunMode == kRunModeFullScreen) {
    UnloadSaverWindow();
  }
}

void SaverForm::OnMouseMove(int32_t x, int32_t y) {
  ClearEmptyPassword(Settings);
  if (RunMode != kRunModeFullScreen) return;
  if (!move_.Qualifies(x, y)) {
    move_.Record(x, y);
    return;
  }
  if (Settings.PassActif) {
    move_.Reset();
    ShowLogin();
  } else {
    UnloadSaverWindow();
  }
}

// Alt+F4, the system close command or WM_CLOSE from anywhere: a protected
// full-screen saver treats it as input (the prompt opens); a preview, which its
// host closes to stop it, and an unprotected saver end.
void SaverForm::OnCloseRequest() {
  ClearEmptyPassword(Settings);
  if (AnswerToCloseRequest(RunMode == kRunModePreview, Settings.PassActif) == CloseAnswer::ShowPrompt) {
    ShowLogin();
  } else {
    UnloadSaverWindow();
  }
}

// Another program took the foreground (Alt+Tab, Ctrl+Esc): a protected
// full-screen saver comes back on top with the prompt.
void SaverForm::OnDeactivated() {
  if (RunMode != kRunModeFullScreen) return;
  ClearEmptyPassword(Settings);
  if (!Settings.PassActif) return;
  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowLogin();
}

void SaverForm::OnUnload() {
  // A prompt left open has nothing to protect any more; it goes first, so the
  // cursor counts it gives back are balanced before the saver's own.
  DismissLogin();
  ::KillTimer(hwnd(), ssTimer);
  ::KillTimer(hwnd(), kHostWatchTimer);
  for (auto& sprite : Sprites) sprite.reset();
  Sprites.clear();
  ReleaseLogoCache();
  ReleaseSnapshot(SnapshotDC);
  int previous = 0;
  ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0);
  if (RunMode == kRunModeFullScreen) ::ShowCursor(TRUE);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace

HWND LoadSaverWindow(const SaverDisplay& display) {
  if (g_saver) return g_saver->hwnd();
  FormPlacement p;
  p.style = WS_POPUP | WS_CLIPCHILDREN;
  p.width = ScreenRect.right - ScreenRect.left;
  p.height = ScreenRect.bottom - ScreenRect.top;
  return CreateForm(std::make_unique<SaverForm>(display), p, L"Pellow - Screen Saver");
}

HWND SaverWindow() { return g_saver ? g_saver->hwnd() : nullptr; }

void UnloadSaverWindow() {
  if (HWND h = SaverWindow()) ::DestroyWindow(h);
}

int SaverTimerInterval() { return g_last_interval; }

}  // namespace pellow
