// PassForm: the password change dialog ("Qui tu es toi ?").
#pragma once

namespace pellow {

// Loads the dialog and shows it modeless.
void ShowPasswordDialog();

}  // namespace pellow
