// The command the start-up guard leaves for the next start-up: the saver's
// path, quoted.
#pragma once
#include <string>
#include <string_view>

namespace pellow {

// The command that starts the saver again at the next start-up: in quotes, the
// program's folder, exactly one "\" and the program's name with ".scr".
std::string GuardCommand(std::string_view folder, std::string_view program_name);

// The same from the program's full path: its folder and its file name without
// the extension.
std::string GuardCommandFor(std::string_view program_path);

}  // namespace pellow
