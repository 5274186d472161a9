// The program's top-level windows ("forms") and the message loop that drives
// them. The process lives as long as one form is open.
#pragma once
#include <windows.h>

#include <string_view>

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

// Creates a dialog-like form: a fixed frame with a caption and a close box, of
// the window class `class_name` (registered with `proc` the first time: arrow
// cursor, button-face background). WM_CREATE gives the form its size; it is
// then put in the middle of the work area, still hidden. With an owner (which
// may belong to another program) the form stays in front of it and is centred
// on it, kept inside the work area of the owner's monitor. Null on failure.
HWND CreateDialogForm(const wchar_t* class_name, WNDPROC proc, std::string_view caption_utf8,
                      HWND owner = nullptr);

// The window procedure of a form class T, the "scratch program" way: a T is
// made for the window at WM_NCCREATE and kept with it, T::Handle(msg, wp, lp)
// answers every later message, and at WM_NCDESTROY the T is deleted and the
// form stops counting.
template <typename T>
LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new T(hwnd)));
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

// Runs until the last form is gone, however it went (or WM_QUIT); returns the
// exit code. A message box shown after the last form went away keeps the
// program until it is closed.
int RunMessageLoop();

// Handles the messages that are waiting, then returns (used by tests and by
// waits that must keep windows alive).
void PumpMessages();

}  // namespace pellow
