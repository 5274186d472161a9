/*
 * Turns the hack's command line into HackOptions. It starts from the settings a machine with
 * nothing stored would have, then walks the arguments once. It handles the target, fps, delay and
 * logo options itself, and passes the numeric saver options through the same ApplyStoredText rules
 * the registry uses. Switches set or clear a SettingsRecord flag through a member pointer. The
 * first bad argument stops parsing, leaving an empty result and a message in error.
 */
#include "xhack/options.h"

#include <cmath>

#include "common/rounding.h"
#include "store/numbers.h"

namespace pellow {
namespace {

// Both XScreenSaver's spellings: "-count" and "--count".
std::string_view Bare(std::string_view arg) {
  // Text without a leading '-' gives an empty name, which no option matches, so it is reported as
  // unknown.
  if (arg.size() > 2 && arg.substr(0, 2) == "--") return arg.substr(2);
  if (arg.size() > 1 && arg[0] == '-') return arg.substr(1);
  return {};
}

// Accepts digits only: no sign, blank or prefix. The 16-character limit keeps the value within 64
// bits: 16 hex digits fill it exactly, and 16 decimal digits stay below 10^16.
std::optional<uint64_t> Digits(std::string_view text, int base) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  uint64_t v = 0;
  for (const char c : text) {
    int d = -1;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    // Any other character, including a hex letter in base 10, rejects the whole text.
    if (d < 0) return std::nullopt;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  return v;
}

// The settings whose value follows the option, by option name.
struct NumberOption {
  std::string_view option;
  // Looked up with SettingNamed, so it must name a row of kSettingTable.
  std::string_view setting;
};
// clang-format off
constexpr NumberOption kNumberOptions[] = {
    {"count", "SpriteCount"}, {"size", "SpriteSize"}, {"speed", "SpriteSpeed"}, {"rate", "RefreshRate"}};

// The switches: the setting they turn on (and "no-" + name turns off).
struct FlagOption {
  std::string_view option;
  bool SettingsRecord::*flag;
};
// clang-format on
constexpr FlagOption kFlagOptions[] = {{"random-size", &SettingsRecord::SizeRandom},
                                       {"random-speed", &SettingsRecord::SpeedRandom},
                                       {"random-rate", &SettingsRecord::RateRandom},
                                       {"tracers", &SettingsRecord::TracersOn},
                                       {"blank", &SettingsRecord::Blank}};

}  // namespace

// The defaults come from how ApplyStoredText treats empty text for each row, so a default is
// changed in that rule rather than here.
SettingsRecord DefaultHackSettings() {
  SettingsRecord s;
  // Every value missing, as on a machine where nothing was ever saved.
  for (const SettingDef& def : kSettingTable) ApplyStoredText(s, def, "");
  return s;
}

std::optional<uint64_t> ParseWindowId(std::string_view text) {
  // After "0x", the rest is read as hexadecimal. "0x" on its own is tried as decimal and fails on
  // the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return Digits(text.substr(2), 16);
  const auto v = Digits(text, 10);
  if (v && *v > 0xFFFFFFFFull) return std::nullopt;  // X ids are 32-bit
  return v;
}

std::optional<HackOptions> ParseHackOptions(const std::vector<std::string_view>& args, std::string& error) {
  HackOptions o;
  o.settings = DefaultHackSettings();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = Bare(args[i]);
    // Takes the next argument as this option's value and advances i past it, so the loop's own ++i
    // lands on the argument after the value. At the end of the list it sets error and gives
    // nothing.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) {
        error = "option \"" + std::string(args[i]) + "\" needs a value";
        return std::nullopt;
      }
      return args[++i];
    };

    // Target options replace one another: the last of -root, -window and -window-id wins.
    if (name == "root") {
      o.target = HackTarget::Root;
      continue;
    }
    if (name == "window") {
      o.target = HackTarget::OwnWindow;
      continue;
    }
    if (name == "window-id") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto id = ParseWindowId(*v);
      // Zero is refused, so window_id is nonzero whenever the target is WindowId.
      if (!id || *id == 0) {
        error = "not a window id: \"" + std::string(*v) + "\"";
        return std::nullopt;
      }
      o.target = HackTarget::WindowId;
      o.window_id = *id;
      continue;
    }
    if (name == "fps" || name == "no-fps") {
      // The last of -fps and -no-fps wins.
      o.fps = name == "fps";
      continue;
    }
    if (name == "delay") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto us = Digits(*v, 10);
      // Zero is accepted and the top is one minute. Any value given here later replaces the pace
      // the rate setting would give.
      if (!us || *us > 60'000'000) {
        error = "not a delay in microseconds (0 to 60000000): \"" + std::string(*v) + "\"";
        return std::nullopt;
      }
      o.delay_us = static_cast<int64_t>(*us);
      continue;
    }
    if (name == "logo") {
      const auto v = value();
      if (!v) return std::nullopt;
      // 1, 2 or 3; anything else is the first logo, as a stored logo number
      // that is not one of the three is.
      const int32_t n = RoundToInt32(LeadingNumber(*v));
      // For example, "2" picks kLogoIds[1], which is 102, while "7" falls back to kDefaultLogo.
      o.settings.gidb_bitmap = (n >= 1 && n <= 3) ? kLogoIds[n - 1] : kDefaultLogo;
      continue;
    }
    // known records a match in either table. A number option then skips the flag loop, and a name
    // matched by neither table falls through to the error.
    bool known = false;
    for (const NumberOption& n : kNumberOptions) {
      if (name != n.option) continue;
      const auto v = value();
      if (!v) return std::nullopt;
      // The value goes through the stored value's rules: a leading number,
      // then its range.
      ApplyStoredText(o.settings, SettingNamed(n.setting), *v);
      known = true;
      break;
    }
    for (const FlagOption& f : kFlagOptions) {
      if (known) break;
      if (name == f.option) {
        o.settings.*f.flag = true;
        known = true;
      } else if (name.substr(0, 3) == "no-" && name.substr(3) == f.option) {
        o.settings.*f.flag = false;
        known = true;
      }
    }
    if (!known) {
      error = "unknown option \"" + std::string(args[i]) + "\"";
      return std::nullopt;
    }
  }
  return o;
}

std::string HackUsage(std::string_view program) {
  return "usage: " + std::string(program) +
         " [-root | -window | -window-id ID] [-fps] [-delay USEC] [-count 1..30]"
         " [-size 25..150] [-[no-]random-size] [-speed 1..50] [-[no-]random-speed] [-rate 1..100]"
         " [-[no-]random-rate] [-[no-]tracers] [-logo 1|2|3] [-[no-]blank]";
}

}  // namespace pellow
