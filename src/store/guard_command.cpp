#include "store/guard_command.h"

namespace pellow {

std::string GuardCommand(std::string_view folder, std::string_view program_name) {
  // Quoted: a folder with blanks (C:\Program Files (x86)\...) must not be
  // cut at its first blank by whoever runs the command.
  std::string cmd = "\"";
  cmd += folder;
  if (cmd.size() == 1 || cmd.back() != '\\') cmd += '\\';
  cmd += program_name;
  cmd += ".scr\"";
  return cmd;
}

std::string GuardCommandFor(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  return GuardCommand(folder, dot == std::string_view::npos ? file : file.substr(0, dot));
}

}  // namespace pellow
