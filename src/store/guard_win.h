// The start-up guard: while a protected saver is on screen, the system is told
// to start it again at the next start-up, so a restart does not escape the
// password; a start that finds the guard still armed records an intrusion.
#pragma once
#include <windows.h>

#include <string>

namespace pellow {

inline constexpr char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr char kGuardValue[] = "Talvin";

// Where the guard's start-up entry lives: the value "Talvin" under the RunOnce
// key of a root (HKEY_LOCAL_MACHINE, or HKEY_CURRENT_USER when the machine's
// key refuses the write). Each call returns the status of the registry call.
class RunOnceEntry {
 public:
  virtual ~RunOnceEntry() = default;
  virtual LONG Write(HKEY root, const std::string& command);  // REG_SZ, ANSI bytes
  virtual LONG Remove(HKEY root);                             // deletes the value
};

// Arms (RunOnce "Talvin" = the saver's quoted path, "Voir" = "oui") or disarms
// (RunOnce "Talvin" emptied, "Voir" = "non") the guard. The entry goes under
// HKEY_LOCAL_MACHINE; when that write is refused (a process that is not
// elevated) it goes under HKEY_CURRENT_USER instead, where it runs at the
// user's next logon. Disarming empties the machine's entry and deletes the
// user's.
void SetStartupGuard(bool arm, RunOnceEntry& run_once);
void SetStartupGuard(bool arm);  // through the registry itself

// The command the guard stores: the program's path in quotes, in ANSI bytes
// that name the program's file (its short form when the code page cannot hold
// the long one).
std::string StartupGuardCommand();

// A full-screen start found the guard armed: the stored "Violation" count
// goes up by one (it stops at 32767). The start-up tells its saver that an
// intrusion was seen.
void RecordIntrusion();

}  // namespace pellow
