#include "common/forms_win.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace pellow {
namespace {

struct Form {
  HWND hwnd;
  FormHooks hooks;
};

// Process-wide on purpose: the message loop runs the whole program's windows,
// and the process lives as long as one of them is open.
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

// The objects the loop waits on: process-wide with the forms, for the same
// reason. A wait runs through a shared pointer, so that it may end itself.
struct Wait {
  uint32_t id;
  HANDLE object;
  std::shared_ptr<const std::function<void()>> run;
};
std::vector<Wait>& Waits() {
  static std::vector<Wait> waits;
  return waits;
}

// The loop's objects, at most as many as one wait for them and the messages
// can take.
struct WaitObjects {
  HANDLE objects[MAXIMUM_WAIT_OBJECTS - 1];
  DWORD count = 0;
  WaitObjects() {
    for (const Wait& w : Waits())
      if (count < std::size(objects)) objects[count++] = w.object;
  }
};

void RunWait(HANDLE object) {
  for (const Wait& w : Waits()) {
    if (w.object != object) continue;
    const auto run = w.run;  // kept while it runs
    (*run)();
    return;
  }
}

// Waits for a message, or for one of the loop's objects and then runs its
// wait: true then.
bool WaitForInput() {
  const WaitObjects w;
  const DWORD r = ::MsgWaitForMultipleObjectsEx(w.count, w.objects, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (r >= WAIT_OBJECT_0 + w.count) return false;
  RunWait(w.objects[r - WAIT_OBJECT_0]);
  return true;
}

}  // namespace

LoopWait::LoopWait(HANDLE object, std::function<void()> run) {
  static uint32_t last = 0;
  if (object == nullptr || !run) return;
  id_ = ++last;
  Waits().push_back({id_, object, std::make_shared<const std::function<void()>>(std::move(run))});
}

void LoopWait::Reset() {
  if (id_ == 0) return;
  std::erase_if(Waits(), [id = id_](const Wait& w) { return w.id == id; });
  id_ = 0;
}

void RegisterForm(HWND form, FormHooks hooks) { Forms().push_back({form, hooks}); }

void UnregisterForm(HWND form) {
  auto& forms = Forms();
  forms.erase(std::remove_if(forms.begin(), forms.end(), [form](const Form& f) { return f.hwnd == form; }),
              forms.end());
}

int OpenForms() { return static_cast<int>(Forms().size()); }

HWND OpenFormOfClass(const wchar_t* class_name) {
  for (const Form& f : Forms()) {
    wchar_t cls[64] = {};
    if (::GetClassNameW(f.hwnd, cls, 64) && std::wstring_view(cls) == class_name) return f.hwnd;
  }
  return nullptr;
}

bool PreTranslateFormMessage(MSG& msg) {
  const Form* f = FormOf(msg.hwnd);
  if (!f) return false;
  Form form = *f;  // the hook may open or close forms
  if (form.hooks.key_preview && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
    form.hooks.key_preview(form.hwnd, msg);
  if (form.hooks.dialog_keys && ::IsWindow(form.hwnd)) return ::IsDialogMessageW(form.hwnd, &msg) != FALSE;
  return false;
}

bool RegisterFormClass(const FormClass& cls, WNDPROC proc) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (::GetClassInfoExW(instance, cls.name, &wc)) return true;
  wc.style = cls.style;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  if (cls.icon != 0) wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(cls.icon));
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = cls.background ? cls.background : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = cls.name;
  if (::RegisterClassExW(&wc)) return true;
  ::OutputDebugStringW((std::wstring(L"Pellow: cannot register the window class ") + cls.name + L"\n").c_str());
  return false;
}

namespace detail {
void ReportFormFailure(const wchar_t* class_name) {
  ::OutputDebugStringW((std::wstring(L"Pellow: cannot create a window of class ") + class_name + L"\n").c_str());
}
}  // namespace detail

void CentreDialogForm(HWND hwnd, HWND owner) {
  RECT work{}, r{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ::GetWindowRect(hwnd, &r);
  const LONG w = r.right - r.left, h = r.bottom - r.top;
  LONG x = work.left + (work.right - work.left - w) / 2;
  LONG y = work.top + (work.bottom - work.top - h) / 2;
  RECT o{};
  if (owner && ::GetWindowRect(owner, &o)) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
    x = std::max(work.left, std::min(o.left + (o.right - o.left - w) / 2, work.right - w));
    y = std::max(work.top, std::min(o.top + (o.bottom - o.top - h) / 2, work.bottom - h));
  }
  ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The last form may go while the loop itself is not looking: in a message sent
// from another thread or process (handled inside the call that fetches
// messages, which then goes on waiting), or under a message box whose own loop
// takes every message posted meanwhile. So the loop never blocks in a call
// that handles messages: it takes what is there, counts the forms after each
// message and each call, and only then waits, in a call that handles nothing.
//
// After an object's wait has run, the next wait itself tells whether messages
// came meanwhile (MWMO_INPUTAVAILABLE counts those already seen too): the
// queue is looked at then, not before (under Wine each look is a round trip
// to its server), but always after two objects' waits in a row, so that a
// busy object cannot keep the messages waiting.
int RunMessageLoop() {
  MSG msg;
  bool lookAtQueue = true;
  while (OpenForms() > 0) {
    if (!lookAtQueue || !::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      const bool ranWait = OpenForms() > 0 && WaitForInput();
      lookAtQueue = !ranWait || !lookAtQueue;
      continue;
    }
    if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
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
  // Each object signalled now, once.
  const WaitObjects w;
  for (DWORD i = 0; i < w.count; ++i)
    if (::WaitForSingleObject(w.objects[i], 0) == WAIT_OBJECT_0) RunWait(w.objects[i]);
}

}  // namespace pellow
