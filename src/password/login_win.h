// frmLogin: the exit password prompt the saver window shows on input while a
// password is set. Only the right password ends a protected saver.
#pragma once
#include <windows.h>

namespace pellow {

// Shows the prompt, modeless and without owner, creating it when it is not
// open; the saver keeps animating behind it.
void ShowLogin();

// The open prompt, or null.
HWND LoginWindow();

// True only after the right password was typed in the last prompt.
bool LoginSucceeded();

// Closes an open prompt without success (its saver window went away).
// Nothing while the prompt is ending the saver itself.
void DismissLogin();

}  // namespace pellow
