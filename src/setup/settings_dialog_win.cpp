#include "setup/settings_dialog_win.h"

namespace pellow {

void ShowSettingsDialog() {}

}  // namespace pellow
