// PassForm: the password change dialog ("Qui tu es toi ?").
#pragma once
#include <windows.h>

#include "store/settings.h"

namespace pellow {

// Loads the dialog (once) and shows it modeless.
// - No record: stand-alone, owned by `owner` when one is given (the window
//   that asked for it), else by nobody; it loads the settings itself and saves
//   every one of them when it closes.
// - With a record: it changes the password in `edited`, which must outlive it,
//   saves nothing, and shows `owner` again (and brings it to the front) when
//   it closes. `owner` is the window that hid itself to open it; the dialog
//   stands in its place, owned by nobody.
// The dialog's window, or null when it cannot be made.
HWND ShowPasswordDialog(HWND owner = nullptr, SettingsRecord* edited = nullptr);

// The loaded dialog, or null when it is not loaded.
HWND PasswordDialogWindow();

// The settings the dialog `dialog` works on (null when it is no password
// dialog).
const SettingsRecord* PasswordDialogRecord(HWND dialog);

// Control ids of the three password boxes, Saisie(0) to Saisie(2).
inline constexpr int kSaisieIds[3] = {200, 201, 202};

// The dialog's client area in twips.
inline constexpr int kPassFormClientWidthTwips = 5115;
inline constexpr int kPassFormClientHeightTwips = 2100;

}  // namespace pellow
