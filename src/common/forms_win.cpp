#include "common/forms_win.h"

#include <algorithm>
#include <vector>

namespace pellow {
namespace {

struct Form {
  HWND hwnd;
  FormHooks hooks;
};

std::vector<Form>& Forms() {
  static std::vector<Form> forms;
  return forms;
}

const Form* FormOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  HWND root = ::GetAncestor(hwnd, GA_ROOT);
  for (const Form& f : Forms())
    if (f.hwnd == root || f.hwnd == hwnd) return &f;
  return nullptr;
}

}  // namespace

void RegisterForm(HWND form, FormHooks hooks) { Forms().push_back({form, hooks}); }

void UnregisterForm(HWND form) {
  auto& forms = Forms();
  forms.erase(std::remove_if(forms.begin(), forms.end(), [form](const Form& f) { return f.hwnd == form; }),
              forms.end());
  // Wake the loop, which may be waiting while the last form went away.
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

int OpenForms() { return static_cast<int>(Forms().size()); }

bool PreTranslateFormMessage(MSG& msg) {
  const Form* f = FormOf(msg.hwnd);
  if (!f) return false;
  Form form = *f;  // the hook may open or close forms
  if (form.hooks.key_preview && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
    form.hooks.key_preview(form.hwnd, msg);
  if (form.hooks.dialog_keys && ::IsWindow(form.hwnd)) return ::IsDialogMessageW(form.hwnd, &msg) != FALSE;
  return false;
}

int RunMessageLoop() {
  MSG msg;
  while (OpenForms() > 0) {
    BOOL r = ::GetMessageW(&msg, nullptr, 0, 0);
    if (r == 0) return static_cast<int>(msg.wParam);
    if (r < 0) return 1;
    if (PreTranslateFormMessage(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}

void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (PreTranslateFormMessage(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace pellow
