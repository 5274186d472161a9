/*
 * Turns the raw command line into a run mode and, for the preview and the dialogs, a window
 * handle. WorkingCopy normalises the text once; SwitchOf then reads its first two characters and
 * HostWindowFromCommandLine its numeric tail. ArgumentsOf strips the program's name before any of
 * this.
 */
#include "app/command_line.h"

#include <cmath>

#include "store/numbers.h"

namespace pellow {

std::string WorkingCopy(std::string_view raw) {
  std::string s = TrimBlanks(raw);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

RunSwitch SwitchOf(std::string_view working_copy) {
  std::string_view sw = working_copy.substr(0, 2);
  // Only two characters count, so "/sxyz" is also full-screen, while a lone "/" is Unknown.
  if (sw.empty() || sw == "/s") return RunSwitch::FullScreen;
  if (sw == "/p") return RunSwitch::Preview;
  if (sw == "/c") return RunSwitch::Settings;
  if (sw == "/a") return RunSwitch::PasswordChange;
  return RunSwitch::Unknown;
}

std::string UnknownSwitchMessage(std::string_view raw) { return "Paramètre inconnu: [" + std::string(raw) + "]"; }

namespace {

// A window handle is 32 bits, passed as an unsigned number.
uint32_t HandleBits(double v) {
  if (!std::isnan(v)) {
    const double r = std::nearbyint(v);
    if (r >= 0.0 && r <= 4294967295.0) return static_cast<uint32_t>(r);
  }
  // NaN and values outside 0 to 4294967295, such as -1, land here: RoundToInt32's result is
  // reinterpreted as unsigned.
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
  // Longest tail first, so for "/p 1234" the whole number wins before a shorter tail such as "34"
  // could; an empty text skips the loop and gives 0.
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
  if (n > 0 && full.size() >= n && SameAsciiCaseless(full.substr(0, n), program_path) &&
      (full.size() == n || IsBlank(full[n]))) {
    i = n;
  } else {
    // For a quoted name such as "C:\P.scr" /s, i lands just after the closing quote, the blank
    // stops the scan and "/s" is left; an unclosed quote consumes the whole line.
    if (!full.empty() && full[0] == '"') {
      size_t close = full.find('"', 1);
      i = close == std::string_view::npos ? full.size() : close + 1;
    }
    while (i < full.size() && !IsBlank(full[i])) ++i;
  }
  while (i < full.size() && IsBlank(full[i])) ++i;
  return full.substr(i);
}

}  // namespace pellow
