// Pellow.scr's entry point.
#include <windows.h>
#include <commctrl.h>

#include "common/forms_win.h"
#include "common/text_win.h"
#include "app/command_line.h"
#include "store/registry_win.h"
#include "app/startup_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  const std::string full = pellow::Narrow(::GetCommandLineW());
  // The program's own path tells where its name ends when a start-up entry
  // gave it unquoted, blanks and all.
  pellow::StartUp(pellow::ArgumentsOf(full, pellow::Narrow(pellow::ProgramPath())));
  return pellow::RunMessageLoop();
}
