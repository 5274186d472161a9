// What the command line asks for: the screen-saver switch and, for the
// preview, the host window's handle.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"

namespace pellow {

enum class RunSwitch { FullScreen, Preview, Settings, PasswordChange, Unknown };

// The working copy: trimmed of blanks and lower-cased.
std::string WorkingCopy(std::string_view raw);

// Dispatch on the first two characters of the working copy: none or "/s"
// full-screen, "/p" preview, "/c" settings, "/a" password change.
RunSwitch SwitchOf(std::string_view working_copy);

// The message for any other switch; the raw command line goes between the
// brackets untouched.
std::string UnknownSwitchMessage(std::string_view raw);

// The number at the end of the text: the longest tail that is a number
// (blanks around it allowed), rounded to 32 bits; 0 when no tail is a number.
// "/p 1234" and "/p:1234" both give 1234.
int32_t HostWindowFromCommandLine(std::string_view working_copy);

}  // namespace pellow

namespace pellow {

// What follows the program's name on a full command line (the name may be
// quoted), without the blanks that separate the two: the raw command line.
std::string_view ArgumentsOf(std::string_view full_command_line);

// The command that starts the saver again at the next start-up: the program's
// folder, exactly one "\" and the program's name with ".scr".
std::string GuardCommand(std::string_view folder, std::string_view program_name);

}  // namespace pellow
