// frmSSetup: the settings dialog ("Propriétés").
#pragma once
#include <windows.h>

#include "store/settings.h"

namespace pellow {

// Loads the dialog (once) and shows it modeless, owned by `owner` when one is
// given (the window that asked for the settings), else by nobody. The
// dialog's window, or null when it cannot be made.
HWND ShowSettingsDialog(HWND owner = nullptr);

// The settings the dialog `dialog` holds in memory (null when it is no
// settings dialog).
const SettingsRecord* SettingsDialogRecord(HWND dialog);

// Logo panel positions, in twips from the top of the client area.
inline constexpr int kLogoPanelAtLoad = 3720;  // just below the visible client area
inline constexpr int kLogoPanelShown = 1440;   // over the slider frames
inline constexpr int kLogoPanelHidden = 6000;  // out of sight after a choice

// The dialog's outer size in twips.
inline constexpr int kSetupWidthTwips = 6045;
inline constexpr int kSetupHeightTwips = 4050;

}  // namespace pellow
