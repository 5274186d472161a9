// The program's top-level windows ("forms") and the message loop that drives
// them. The process lives as long as one form is open.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace pellow {

struct FormHooks {
  // Tab, Enter and Esc move between the form's controls like in a dialog box.
  bool dialog_keys = false;
  // Sees every keyboard message meant for the form or one of its controls
  // before they do; it does not consume it.
  void (*key_preview)(HWND form, const MSG& msg) = nullptr;
};

// A form counts from its creation (call from WM_CREATE) to its destruction
// (call from WM_NCDESTROY).
void RegisterForm(HWND form, FormHooks hooks = {});
void UnregisterForm(HWND form);
int OpenForms();

// Sends one message through the hooks of the form it belongs to; true when it
// was handled as a dialog key and must not be dispatched.
bool PreTranslateFormMessage(MSG& msg);

// The window class of a form type T, named by its static `T::Class()`.
struct FormClass {
  const wchar_t* name = nullptr;
  UINT style = 0;
  HBRUSH background = nullptr;  // null: the button face
  int icon = 0;                 // a resource number of the program; 0: none
};

// Registers the class with `proc` unless it is there already; false when it
// cannot be registered (told to the debugger).
bool RegisterFormClass(const FormClass& cls, WNDPROC proc);

// What every form object holds: the window it belongs to, set when that
// window is created.
class FormBase {
 public:
  FormBase() = default;
  FormBase(const FormBase&) = delete;
  FormBase& operator=(const FormBase&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  template <typename T>
  friend LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
};

// Where and how a form's window is created.
struct FormPlacement {
  DWORD exstyle = 0;
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = nullptr;  // the owner of a top-level form
};

namespace detail {
// Travels through lpCreateParams: the form, and whether its window took it.
struct FormCreation {
  void* form = nullptr;
  bool taken = false;
};
void ReportFormFailure(const wchar_t* class_name);
}  // namespace detail

// The window procedure of a form type T, the "scratch program" way: the T
// made by the caller travels through lpCreateParams, is kept with the window
// from WM_NCCREATE on, answers every later message with
// T::Handle(msg, wp, lp), and is deleted at WM_NCDESTROY, when the form stops
// counting.
template <typename T>
LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* creation = static_cast<detail::FormCreation*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    T* created = static_cast<T*>(creation->form);
    creation->taken = true;
    created->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* form = reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!form) return ::DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    delete form;
    UnregisterForm(hwnd);
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
  return form->Handle(msg, wp, lp);
}

// Creates the window of `form`, registering T's class the first time. The
// window owns the form from WM_NCCREATE on; when no window takes it, it is
// deleted here. Null on failure (told to the debugger).
template <typename T>
HWND CreateForm(std::unique_ptr<T> form, const FormPlacement& p, const wchar_t* caption) {
  const FormClass cls = T::Class();
  if (!RegisterFormClass(cls, &FormProc<T>)) return nullptr;
  detail::FormCreation creation{form.get()};
  HWND hwnd = ::CreateWindowExW(p.exstyle, cls.name, caption, p.style, p.x, p.y, p.width, p.height, p.parent, nullptr,
                                ::GetModuleHandleW(nullptr), &creation);
  if (creation.taken) static_cast<void>(form.release());  // the window has it, or has deleted it already
  if (!hwnd) detail::ReportFormFailure(cls.name);
  return hwnd;
}

// The form object of type T that `hwnd` belongs to; null when `hwnd` is no
// window of T's class (or its object is already gone).
template <typename T>
T* FormObject(HWND hwnd) {
  wchar_t cls[64] = {};
  if (!hwnd || !::GetClassNameW(hwnd, cls, 64) || std::wstring_view(cls) != T::Class().name) return nullptr;
  if (::GetWindowThreadProcessId(hwnd, nullptr) != ::GetCurrentThreadId()) return nullptr;
  return reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The open form of this class, if one is open (the first one opened).
HWND OpenFormOfClass(const wchar_t* class_name);

// Puts a dialog-like form in the middle of the work area, or, with an owner
// (which may belong to another program), centred on the owner and kept inside
// the work area of the owner's monitor.
void CentreDialogForm(HWND form, HWND owner);

// Creates a dialog-like form: a fixed frame with a caption and a close box, of
// T's class (give it the button face and no icon). WM_CREATE gives the form
// its size; it is then centred (CentreDialogForm), still hidden. With an owner
// the form stays in front of it. Null on failure.
template <typename T>
HWND CreateDialogForm(std::unique_ptr<T> form, const wchar_t* caption, HWND owner = nullptr) {
  FormPlacement p;
  p.exstyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  p.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  p.parent = owner;
  HWND hwnd = CreateForm(std::move(form), p, caption);
  if (hwnd) CentreDialogForm(hwnd, owner);
  return hwnd;
}

// A kernel object the message loop waits on beside the messages (the saver's
// animation timer), and what the loop runs each time it is signalled. The wait
// lasts as long as this object. It runs from RunMessageLoop and PumpMessages
// only, not inside the own loop of a message box.
class LoopWait {
 public:
  LoopWait() = default;
  LoopWait(HANDLE object, std::function<void()> run);
  ~LoopWait() { Reset(); }
  LoopWait(LoopWait&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  LoopWait& operator=(LoopWait&& o) noexcept {
    if (this != &o) {
      Reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  LoopWait(const LoopWait&) = delete;
  LoopWait& operator=(const LoopWait&) = delete;

  // Ends the wait (also done by the destructor).
  void Reset();
  explicit operator bool() const { return id_ != 0; }

 private:
  uint32_t id_ = 0;
};

// Runs until the last form is gone, however it went (or WM_QUIT); returns the
// exit code. A message box shown after the last form went away keeps the
// program until it is closed.
int RunMessageLoop();

// Handles the messages that are waiting and the loop's objects that are
// signalled, then returns (used by tests and by waits that must keep windows
// alive).
void PumpMessages();

}  // namespace pellow
