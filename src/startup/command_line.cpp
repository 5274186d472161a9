/*
 * Reads the screen-saver command line and builds the start-up guard's command. WorkingCopy trims
 * and lower-cases the raw arguments, SwitchOf picks the run mode from the first two characters,
 * and HostWindowFromCommandLine takes the trailing number as the preview host's handle.
 * ArgumentsOf cuts the program's name off a full command line. GuardCommand and GuardCommandFor
 * turn a folder and name into the quoted ".scr" path.
 */
#include "startup/command_line.h"

#include <cmath>

#include "startup/numbers.h"

namespace pellow {

// Only ASCII A-Z are lowered; bytes above 127, such as accented letters, stay as they are.
std::string WorkingCopy(std::string_view raw) {
  std::string s = TrimBlanks(raw);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

RunSwitch SwitchOf(std::string_view working_copy) {
  // substr of a shorter text gives the whole text, so "" gives FullScreen, a lone "/" gives
  // Unknown, and "/p:1234" or "/scr" still match on their first two characters.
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

namespace {

// A window handle is 32 bits, passed as an unsigned number.
uint32_t HandleBits(double v) {
  // NaN skips this path. A value that rounds into 0..4294967295 keeps all 32 bits, so 3000000000
  // stays 3000000000; anything else goes through RoundToInt32 and keeps its bit pattern.
  if (!std::isnan(v)) {
    const double r = std::nearbyint(v);
    if (r >= 0.0 && r <= 4294967295.0) return static_cast<uint32_t>(r);
  }
  return static_cast<uint32_t>(RoundToInt32(v));
}

bool SameAsciiCaseless(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

uint32_t HostWindowFromCommandLine(std::string_view working_copy) {
  std::string t = TrimBlanks(working_copy);
  // The longest tail is tried first. For "/p:1234", ":1234" fails and "1234" succeeds; for "/p
  // 1234", the tail " 1234" already reads as 1234.
  for (size_t n = t.size(); n >= 1; --n) {
    if (auto v = WholeNumber(std::string_view(t).substr(t.size() - n))) return HandleBits(*v);
  }
  return 0;
}

}  // namespace pellow

namespace pellow {

std::string_view ArgumentsOf(std::string_view full, std::string_view program_path) {
  size_t i = 0;
  const size_t n = program_path.size();
  // A line that starts with the program path (compared case-blind) and then a blank or the end has
  // its arguments right after that path.
  if (n > 0 && full.size() >= n && SameAsciiCaseless(full.substr(0, n), program_path) &&
      (full.size() == n || IsBlank(full[n]))) {
    i = n;
  } else {
    // Otherwise a leading quote runs to its closing quote, or to the end when there is none, and
    // the token then runs on to the next blank.
    if (!full.empty() && full[0] == '"') {
      size_t close = full.find('"', 1);
      i = close == std::string_view::npos ? full.size() : close + 1;
    }
    while (i < full.size() && !IsBlank(full[i])) ++i;
  }
  while (i < full.size() && IsBlank(full[i])) ++i;
  return full.substr(i);
}

std::string GuardCommand(std::string_view folder, std::string_view program_name) {
  // Quoted: a folder with blanks (C:\Program Files (x86)\...) must not be
  // cut at its first blank by whoever runs the command.
  std::string cmd = "\"";
  cmd += folder;
  // A size of 1 means the folder was empty, which gives "\"\\name.scr\"". A folder that already
  // ends in "\" gets no second one.
  if (cmd.size() == 1 || cmd.back() != '\\') cmd += '\\';
  cmd += program_name;
  cmd += ".scr\"";
  return cmd;
}

std::string GuardCommandFor(std::string_view path) {
  // Both slash kinds split the path, and the extension is cut at the last dot, so
  // "C:\\a\\saver.v2.scr" gives folder "C:\\a" and name "saver.v2".
  const size_t slash = path.find_last_of("\\/");
  std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  return GuardCommand(folder, dot == std::string_view::npos ? file : file.substr(0, dot));
}

}  // namespace pellow
