// frmSSetup: the settings dialog ("Propriétés").
#pragma once

namespace pellow {

// Loads the dialog and shows it modeless.
void ShowSettingsDialog();

}  // namespace pellow
