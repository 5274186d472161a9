#include "startup/command_line.h"

#include "startup/numbers.h"

namespace pellow {

std::string WorkingCopy(std::string_view raw) {
  std::string s = TrimBlanks(raw);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

RunSwitch SwitchOf(std::string_view working_copy) {
  std::string_view sw = working_copy.substr(0, 2);
  if (sw.empty() || sw == "/s") return RunSwitch::FullScreen;
  if (sw == "/p") return RunSwitch::Preview;
  if (sw == "/c") return RunSwitch::Settings;
  if (sw == "/a") return RunSwitch::PasswordChange;
  return RunSwitch::Unknown;
}

std::string UnknownSwitchMessage(std::string_view raw) {
  return "Paramètre inconnu: [" + std::string(raw) + "]";
}

int32_t HostWindowFromCommandLine(std::string_view working_copy) {
  std::string t = TrimBlanks(working_copy);
  for (size_t n = t.size(); n >= 1; --n) {
    if (auto v = WholeNumber(std::string_view(t).substr(t.size() - n))) return RoundToInt32(*v);
  }
  return 0;
}

}  // namespace pellow

namespace pellow {

std::string_view ArgumentsOf(std::string_view full) {
  size_t i = 0;
  if (!full.empty() && full[0] == '"') {
    size_t close = full.find('"', 1);
    i = close == std::string_view::npos ? full.size() : close + 1;
  }
  while (i < full.size() && full[i] != ' ' && full[i] != '\t') ++i;
  while (i < full.size() && (full[i] == ' ' || full[i] == '\t')) ++i;
  return full.substr(i);
}

std::string GuardCommand(std::string_view folder, std::string_view program_name) {
  std::string cmd(folder);
  if (cmd.empty() || cmd.back() != '\\') cmd += '\\';
  cmd += program_name;
  cmd += ".scr";
  return cmd;
}

}  // namespace pellow
