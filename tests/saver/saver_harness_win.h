// Shared by the in-process tests of the saver window and of the exit prompt:
// settings put in the registry, the saver loaded like start-up does, the
// program's windows pumped and cleaned up.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/desktop_win.h"
#include "common/forms_win.h"
#include "engine/sprite_win.h"
#include "store/guard_win.h"
#include "password/login_win.h"
#include "saver/capture_win.h"
#include "saver/saver_window_win.h"
#include "store/settings_store_win.h"
#include "app/startup_win.h"
#include "common/handles_win.h"
#include "common/text_win.h"
#include "common/registry_testing_win.h"

namespace pellow::testing {

inline void Pump(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) {
    PumpMessages();
    ::Sleep(10);
  }
}

// Pumps until done() or ms have passed; returns done().
template <typename F>
bool PumpUntil(F done, DWORD ms = 5000) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > ms) return done();
    PumpMessages();
    ::Sleep(5);
  }
  return true;
}

// The bytes of a value, or "<missing>".
inline std::string RegText(HKEY root, const char* path, const char* name) {
  return ValueBytes(root, path, name).value_or("<missing>");
}

// Settings every test starts from: fixed size, speed and rate, so the start
// values can be worked out.
inline SettingsRecord PlainSettings() {
  SettingsRecord s;
  s.SpriteCount = 5;
  s.TracersOn = false;
  s.RefreshRate = 80;
  s.RateRandom = false;
  s.SpriteSize = 100;
  s.SizeRandom = false;
  s.SpriteSpeed = 10;
  s.SpeedRandom = false;
  s.Blank = false;
  s.PassActif = false;
  s.PassMot = "";
  s.gidb_bitmap = 101;
  return s;
}

// The display counter of the cursor (hidden below 0), read without changing it.
inline int CursorCount() {
  int c = ::ShowCursor(TRUE);
  ::ShowCursor(FALSE);
  return c - 1;
}

inline BOOL ScreenSaverRunning() {
  BOOL on = FALSE;
  ::SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &on, 0);
  return on;
}

// The state of a loaded saver window; a failure (and an empty state) when
// `saver` is not one.
inline const SaverState& State(HWND saver) {
  if (const SaverState* s = SaverStateOf(saver)) return *s;
  ADD_FAILURE() << "not a loaded saver window";
  static const SaverState none{SaverParams{}};
  return none;
}

// The exit prompt that saver window `saver` has open, or null (also once the
// saver has gone).
inline HWND LoginOf(HWND saver) {
  const SaverState* s = SaverStateOf(saver);
  return s ? s->login : nullptr;
}

// The right password was typed at a prompt: it disarmed the start-up guard,
// which writes the marker "Voir" = "non" (nothing else writes it in these
// tests). The one trace left once the prompt, and in full screen the saver,
// have gone.
inline bool RightPasswordTaken() { return RegText(HKEY_CURRENT_USER, kSettingsKey, "Voir") == "non"; }

// What a loaded saver owns: its snapshot and its sprites' bitmaps.
struct OwnedHandles {
  std::vector<HGDIOBJ> all;
  explicit OwnedHandles(const SaverState& s) {
    if (s.snapshot) all.push_back(s.snapshot.dc());
    for (const auto& sp : s.sprites)
      if (sp && sp->hBitmap) all.push_back(sp->hBitmap);
  }
  // How many of them are still GDI objects.
  int Alive() const {
    int n = 0;
    for (HGDIOBJ h : all)
      if (::GetObjectType(h) != 0) ++n;
    return n;
  }
};

// Stores the settings, then loads the saver the way start-up does for mode
// (full screen over the whole screen, or inside host).
class SaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CleanRegistry();
    cursor_before_ = CursorCount();
  }
  void TearDown() override {
    if (HWND l = LoginOf(saver_)) ::DestroyWindow(l);
    UnloadSaverWindow(saver_);
    saver_ = nullptr;
    if (host_) ::DestroyWindow(host_);
    host_ = nullptr;
    Pump();
    EXPECT_EQ(OpenForms(), 0);
    EXPECT_EQ(CursorCount(), cursor_before_) << "cursor shown and hidden in pairs";
    CleanRegistry();
  }

  // pump: let the window paint and the animation start before returning.
  // display: where the saver reads the desktop's area and gets its surfaces.
  // intrusion_seen: as the start-up found the guard.
  HWND LoadFullScreen(const SettingsRecord& s, bool pump = true, const SaverDisplay& display = {},
                      bool intrusion_seen = false) {
    SaveSettings(s);
    return LoadStoredFullScreen(pump, display, intrusion_seen);
  }

  // The same with the settings already in the store.
  HWND LoadStoredFullScreen(bool pump = true, const SaverDisplay& display = {}, bool intrusion_seen = false) {
    const RECT desk = display.desktopArea();
    SaverParams params;
    params.mode = SaverMode::FullScreen;
    params.area = {0, 0, desk.right - desk.left, desk.bottom - desk.top};
    params.intrusion_seen = intrusion_seen;
    params.display = display;
    const Rect32 area = params.area;
    HWND w = LoadSaverWindow(std::move(params));
    saver_ = w;
    if (w) ::SetWindowPos(w, HWND_TOPMOST, desk.left, desk.top, area.right, area.bottom, SWP_SHOWWINDOW);
    if (pump) Pump();
    return w;
  }

  static LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }

  HWND MakeHost(int w, int h) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PellowTestPreviewHost";
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::RegisterClassW(&wc);
    RECT r{0, 0, w, h};
    ::AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    host_ = ::CreateWindowW(L"PellowTestPreviewHost", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 20,
                            20, r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    Pump();
    return host_;
  }

  // Start-up's preview path, in this process; the saver window it put in the
  // host.
  HWND LoadPreview(const SettingsRecord& s, int w = 160, int h = 120) {
    SaveSettings(s);
    MakeHost(w, h);
    StartUp("/p " + std::to_string(reinterpret_cast<uintptr_t>(host_)));
    Pump();
    saver_ = ::FindWindowExW(host_, nullptr, L"PellowSaver", nullptr);
    return saver_;
  }

  HWND saver_ = nullptr;  // the saver loaded last
  HWND host_ = nullptr;
  int cursor_before_ = 0;
};

}  // namespace pellow::testing
