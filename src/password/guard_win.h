// The start-up guard: while a protected saver is on screen, the system is told
// to start it again at the next start-up, so a restart does not escape the
// password; a start that finds the guard still armed records an intrusion.
#pragma once

namespace pellow {

inline constexpr char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr char kGuardValue[] = "Talvin";

// Arms (RunOnce "Talvin" = the saver's path, "Voir" = "oui") or disarms
// (RunOnce "Talvin" emptied, "Voir" = "non") the guard.
void SetStartupGuard(bool arm);

// A full-screen start found the guard armed: IntrusionSeen = "oui" and the
// stored "Violation" count goes up by one (it stops at 32767).
void RecordIntrusion();

}  // namespace pellow
