#include "app/startup_win.h"

#include <string>

#include "common/desktop_win.h"
#include "common/handles_win.h"
#include "common/text.h"
#include "common/text_win.h"
#include "store/guard_win.h"
#include "password/password_dialog_win.h"
#include "saver/saver_window_win.h"
#include "setup/settings_dialog_win.h"
#include "app/command_line.h"
#include "store/globals.h"
#include "store/registry_win.h"
#include "store/settings_store_win.h"

namespace pellow {
namespace {

// Every saver and preview instance holds this mutex; one that finds it already
// held ends at once.
bool AnotherInstanceRuns() {
  static UniqueHandle mutex;
  static bool existed = false;
  if (!mutex) {
    mutex.reset(::CreateMutexW(nullptr, FALSE, L"Pellow.ScreenSaver.Instance"));
    existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
  }
  return existed;
}

void CountStart() {
  const std::string name = ProgramName();
  std::optional<std::string> n = ReadAppText(name, "Talvin", true);
  WriteValueText(HKEY_LOCAL_MACHINE, "Software\\Talvin\\Talvin\\", name,
                 DecimalText(NextStartCount(n.value_or(std::string()))));
}

void StartFullScreen() {
  if (AnotherInstanceRuns()) return;
  CountStart();
  if (Voir == "oui") RecordIntrusion();
  Settings = LoadSettings();
  ClearEmptyPassword(Settings);
  if (Settings.PassActif) SetStartupGuard(true);
  RunMode = kRunModeFullScreen;
  int previous = 0;
  ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, static_cast<UINT>(-1), &previous, 0);
  // The desktop window's rectangle; with several monitors the whole virtual
  // screen, which may start left of or above the primary monitor. ScreenRect
  // is in the saver window's own coordinates, the origin is where it goes.
  const RECT desk = DesktopArea();
  ScreenRect = {0, 0, desk.right - desk.left, desk.bottom - desk.top};
  HWND saver = LoadSaverWindow();
  if (!saver) {
    // No saver on screen: nothing may stay armed for it, and the system must
    // not go on believing that a screen saver runs.
    if (Settings.PassActif) SetStartupGuard(false);
    ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0);
    return;
  }
  ::SetWindowPos(saver, HWND_TOPMOST, desk.left, desk.top, ScreenRect.right, ScreenRect.bottom, SWP_SHOWWINDOW);
}

// The window whose handle ends the command line, as the 32 bits of an HWND.
HWND WindowFromCommandLine(const std::string& working_copy) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(HostWindowFromCommandLine(working_copy)));
}

// "/c:HWND" and "/a HWND": the dialog belongs to that window when it is a live
// one, to nobody otherwise.
HWND DialogOwner(const std::string& working_copy) {
  HWND owner = WindowFromCommandLine(working_copy);
  return owner && ::IsWindow(owner) ? owner : nullptr;
}

void StartPreview(const std::string& working_copy) {
  if (AnotherInstanceRuns()) return;
  RunMode = kRunModePreview;
  PreviewParent = WindowFromCommandLine(working_copy);
  // Without a live host there is nothing to draw into: end quietly instead of
  // running invisible.
  if (!::IsWindow(PreviewParent)) return;
  RECT r{};
  ::GetClientRect(PreviewParent, &r);
  ScreenRect = {r.left, r.top, r.right, r.bottom};
  HWND saver = LoadSaverWindow();
  if (!saver) return;
  ::SetWindowTextW(saver, L"Preview");
  LONG style = ::GetWindowLongA(saver, GWL_STYLE);
  ::SetWindowLongA(saver, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD);
  ::SetParent(saver, PreviewParent);
  // The pointer-sized form: a 64-bit handle does not fit a LONG.
  ::SetWindowLongPtrW(saver, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(PreviewParent));
  ::SetWindowPos(saver, HWND_TOP, 0, 0, ScreenRect.right, ScreenRect.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace

void StartUp(std::string_view raw) {
  PassFormFromSetup = false;
  Voir.clear();
  ReadKeyText(HKEY_CURRENT_USER, kSettingsKey, "Voir", Voir);
  const std::string working = WorkingCopy(raw);
  switch (SwitchOf(working)) {
    case RunSwitch::FullScreen: StartFullScreen(); break;
    case RunSwitch::Preview: StartPreview(working); break;
    case RunSwitch::Settings: ShowSettingsDialog(DialogOwner(working)); break;
    case RunSwitch::PasswordChange: ShowPasswordDialog(DialogOwner(working)); break;
    case RunSwitch::Unknown: ShowMessage(nullptr, UnknownSwitchMessage(raw)); break;
  }
}

}  // namespace pellow
