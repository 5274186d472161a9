#include "app/startup_win.h"

#include <optional>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "common/desktop_win.h"
#include "common/handles_win.h"
#include "common/text.h"
#include "common/text_win.h"
#include "password/password_dialog_win.h"
#include "saver/saver_window_win.h"
#include "setup/settings_dialog_win.h"
#include "store/guard_win.h"
#include "store/registry_win.h"
#include "store/settings_store_win.h"

namespace pellow {
namespace {

// Every saver and preview holds this mutex from its start to its unload; one
// that finds it already held ends at once. Nothing when another instance holds
// it; the lock otherwise (empty when the system could not make it: the saver
// runs unguarded rather than not at all).
std::optional<UniqueHandle> TakeInstanceLock() {
  UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, L"Pellow.ScreenSaver.Instance"));
  if (::GetLastError() == ERROR_ALREADY_EXISTS) return std::nullopt;
  return mutex;
}

void CountStart() {
  const std::string name = ProgramName();
  std::optional<std::string> n = ReadAppText(name, "Talvin", true);
  WriteValueText(HKEY_LOCAL_MACHINE, "Software\\Talvin\\Talvin\\", name,
                 DecimalText(NextStartCount(n.value_or(std::string()))));
}

void StartFullScreen(const std::string& voir) {
  std::optional<UniqueHandle> lock = TakeInstanceLock();
  if (!lock) return;
  CountStart();
  const bool intrusion_seen = voir == "oui";
  if (intrusion_seen) RecordIntrusion();
  SettingsRecord settings = LoadSettings();
  ClearEmptyPassword(settings);
  if (settings.PassActif) SetStartupGuard(true);
  int previous = 0;
  ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, static_cast<UINT>(-1), &previous, 0);
  // The desktop window's rectangle; with several monitors the whole virtual
  // screen, which may start left of or above the primary monitor. The area
  // is in the saver window's own coordinates, the origin is where it goes.
  const RECT desk = DesktopArea();
  SaverParams params;
  params.mode = SaverMode::FullScreen;
  params.area = {0, 0, desk.right - desk.left, desk.bottom - desk.top};
  params.intrusion_seen = intrusion_seen;
  params.instance_lock = std::move(*lock);
  const Rect32 area = params.area;
  HWND saver = LoadSaverWindow(std::move(params));
  if (!saver) {
    // No saver on screen: nothing may stay armed for it, and the system must
    // not go on believing that a screen saver runs.
    if (settings.PassActif) SetStartupGuard(false);
    ::SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &previous, 0);
    return;
  }
  ::SetWindowPos(saver, HWND_TOPMOST, desk.left, desk.top, area.right, area.bottom, SWP_SHOWWINDOW);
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
  std::optional<UniqueHandle> lock = TakeInstanceLock();
  if (!lock) return;
  HWND host = WindowFromCommandLine(working_copy);
  // Without a live host there is nothing to draw into: end quietly instead of
  // running invisible.
  if (!::IsWindow(host)) return;
  RECT r{};
  ::GetClientRect(host, &r);
  SaverParams params;
  params.mode = SaverMode::Preview;
  params.area = {r.left, r.top, r.right, r.bottom};
  params.preview_host = host;
  params.instance_lock = std::move(*lock);
  HWND saver = LoadSaverWindow(std::move(params));
  if (!saver) return;
  ::SetWindowTextW(saver, L"Preview");
  LONG style = ::GetWindowLongA(saver, GWL_STYLE);
  ::SetWindowLongA(saver, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD);
  ::SetParent(saver, host);
  // The pointer-sized form: a 64-bit handle does not fit a LONG.
  ::SetWindowLongPtrW(saver, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(host));
  ::SetWindowPos(saver, HWND_TOP, 0, 0, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace

void StartUp(std::string_view raw) {
  // The start-up guard's marker as this start finds it.
  std::string voir;
  ReadKeyText(HKEY_CURRENT_USER, kSettingsKey, "Voir", voir);
  const std::string working = WorkingCopy(raw);
  switch (SwitchOf(working)) {
    case RunSwitch::FullScreen: StartFullScreen(voir); break;
    case RunSwitch::Preview: StartPreview(working); break;
    case RunSwitch::Settings: ShowSettingsDialog(DialogOwner(working)); break;
    case RunSwitch::PasswordChange: ShowPasswordDialog(DialogOwner(working)); break;
    case RunSwitch::Unknown: ShowMessage(nullptr, UnknownSwitchMessage(raw)); break;
  }
}

}  // namespace pellow
