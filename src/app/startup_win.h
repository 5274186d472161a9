// The program's entry: decides the run mode from the command line and opens
// the one window that mode needs.
#pragma once
#include <windows.h>

#include <string_view>

namespace pellow {

// Runs the start-up steps for the raw command line (UTF-8, the program's name
// already removed). Returns once the mode's window is open, or at once when
// there is nothing to open.
void StartUp(std::string_view raw_command_line);

}  // namespace pellow
