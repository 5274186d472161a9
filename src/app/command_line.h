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

// The window handle at the end of the text ("/p 1234", "/p:1234", "/c:1234",
// "/a 1234"): the longest tail that is a number (blanks around it allowed),
// read as the handle's 32 bits. 0 to 4294967295 give themselves, the "&h" form
// its bit pattern; negative or larger numbers give the nearest 32-bit signed
// value. 0 when no tail is a number.
uint32_t HostWindowFromCommandLine(std::string_view working_copy);

}  // namespace pellow

namespace pellow {

// What follows the program's name on a full command line, without the blanks
// that separate the two: the raw command line. The name may be quoted; when
// the line starts with the program's own full path unquoted (as a start-up
// entry of an older version stored it, blanks and all), that whole path is the
// name. Paths compare without regard to the case of ASCII letters.
std::string_view ArgumentsOf(std::string_view full_command_line, std::string_view program_path = {});

}  // namespace pellow
