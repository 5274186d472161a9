// frmLogin: the exit password prompt a saver shows on input while a password
// is set. Only the right password ends a protected saver.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace pellow {

// What a prompt is opened with by its saver.
struct LoginParams {
  std::string password;         // the password in plain form (ANSI), never empty
  bool full_screen = false;     // the saver runs full screen (not in a preview)
  bool intrusion_seen = false;  // this start found the start-up guard armed
  // The right password in a full-screen run, once the guard is disarmed and
  // before the prompt closes: unloads the saver. The prompt calls nothing of
  // its saver after this.
  std::function<void()> unload_saver;
  // The prompt's window exists (from its creation on, before OpenLogin
  // returns): the saver knows its prompt while it is being made.
  std::function<void(HWND prompt)> opened;
  // The prompt's window is gone while its saver goes on (Annuler, the
  // time-out, the right password in a preview, or the saver dismissing it).
  std::function<void()> closed;
};

// Opens the prompt of the saver window `saver`, modeless and without owner; the
// saver keeps animating behind it. Returns the prompt's window (null when it
// cannot be made).
HWND OpenLogin(HWND saver, LoginParams params);

// Brings an open prompt back to the front (more input on its saver).
void RaiseLogin(HWND prompt);

// Closes an open prompt without success (its saver window is going away).
void DismissLogin(HWND prompt);

}  // namespace pellow
