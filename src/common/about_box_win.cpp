#include "common/about_box_win.h"

#include <shellapi.h>

#include "common/text_win.h"
#include "resources/resource_ids.h"

namespace pellow {

void ShowAboutBox(HWND owner) {
  // A shared icon: the system keeps it, nothing to release.
  HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PELLOW), IMAGE_ICON, 0,
                                               0, LR_DEFAULTSIZE | LR_SHARED));
  ::ShellAboutW(owner, Widen(kAboutTitle).c_str(), Widen(kAboutCredit).c_str(), icon);
}

}  // namespace pellow
