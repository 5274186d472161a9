#include "common/desktop_win.h"

namespace pellow {

RECT DesktopArea() {
  RECT r{};
  if (::GetSystemMetrics(SM_CMONITORS) > 1) {
    r.left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    r.top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    r.right = r.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    r.bottom = r.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  } else {
    ::GetWindowRect(::GetDesktopWindow(), &r);
  }
  return r;
}

}  // namespace pellow
