// frmSSetup: the settings dialog ("Propriétés").
#pragma once
#include <windows.h>

namespace pellow {

// Loads the dialog (once) and shows it modeless, owned by `owner` when one is
// given (the window that asked for the settings), else by nobody.
void ShowSettingsDialog(HWND owner = nullptr);

// The loaded dialog, or null when it is not loaded.
HWND SettingsDialogWindow();

// Shows the dialog again after the password dialog it opened has closed; its
// controls and Settings are as they were. Nothing when it is not loaded.
void ShowSettingsDialogAgain();

// Logo panel positions, in twips from the top of the client area.
inline constexpr int kLogoPanelAtLoad = 3720;   // just below the visible client area
inline constexpr int kLogoPanelShown = 1440;    // over the slider frames
inline constexpr int kLogoPanelHidden = 6000;   // out of sight after a choice

// The dialog's outer size in twips.
inline constexpr int kSetupWidthTwips = 6045;
inline constexpr int kSetupHeightTwips = 4050;

}  // namespace pellow
