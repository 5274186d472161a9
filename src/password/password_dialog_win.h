// PassForm: the password change dialog ("Qui tu es toi ?").
#pragma once
#include <windows.h>

namespace pellow {

// Loads the dialog (once) and shows it modeless, owned by `owner` when one is
// given, else by nobody. Opened from the settings dialog when
// PassFormFromSetup is set, stand-alone otherwise.
void ShowPasswordDialog(HWND owner = nullptr);

// The loaded dialog, or null when it is not loaded.
HWND PasswordDialogWindow();

// Control ids of the three password boxes, Saisie(0) to Saisie(2).
inline constexpr int kSaisieIds[3] = {200, 201, 202};

// The dialog's client area in twips.
inline constexpr int kPassFormClientWidthTwips = 5115;
inline constexpr int kPassFormClientHeightTwips = 2100;

}  // namespace pellow
