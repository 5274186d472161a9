#include "password/password_dialog_win.h"

namespace pellow {

void ShowPasswordDialog() {}

}  // namespace pellow
