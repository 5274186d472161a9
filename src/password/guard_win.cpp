/*
 * Keeps the start-up guard in the registry: arming writes the saver's command under RunOnce and
 * disarming empties it, with the state mirrored in Voir; intrusions raise a stored counter.
 */
#include "password/guard_win.h"

#include "common/text.h"
#include "startup/command_line.h"
#include "startup/globals.h"
#include "startup/registry_win.h"

namespace pellow {

void SetStartupGuard(bool arm) {
  if (arm) {
    WriteValueText(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue, GuardCommand(ProgramFolder(), ProgramName()));
    Voir = "oui";
  } else {
    WriteValueText(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue, "");
    Voir = "non";
  }
  // Written after either branch, so the stored Voir matches the RunOnce value just written.
  WriteKeyText(HKEY_CURRENT_USER, kSettingsKey, "Voir", Voir);
}

void RecordIntrusion() {
  IntrusionSeen = "oui";
  std::string count;
  ReadKeyText(HKEY_CURRENT_USER, kSettingsKey, "Violation", count);
  std::string next = DecimalText(NextViolationCount(count));
  WriteKeyText(HKEY_CURRENT_USER, kSettingsKey, "Violation", next);
}

}  // namespace pellow
