// The command line of the X11 hack: XScreenSaver's conventions (where to draw,
// the frame rate, the delay between frames) and the saver's own settings as
// options, read with the very rules the stored settings follow.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/settings.h"

namespace pellow {

enum class HackTarget {
  OwnWindow,  // -window, or nothing: a window of our own
  Root,       // -root: the root window, or the daemon's window standing in for it
  WindowId,   // -window-id ID: a window someone else made (a preview)
};

struct HackOptions {
  SettingsRecord settings;  // the saver's settings, ranges and defaults applied
  HackTarget target = HackTarget::OwnWindow;
  uint64_t window_id = 0;           // with HackTarget::WindowId
  bool fps = false;                 // show the frame rate
  std::optional<int64_t> delay_us;  // -delay: microseconds between frames, else the rate setting
};

// The settings as they are when nothing is stored: 8 logos, size 25 % drawn
// at random, speed 1, rate 100, logo 1, the desktop behind them.
SettingsRecord DefaultHackSettings();

// The options after the program's name. On a bad option (unknown, a value
// missing or unreadable) the result is empty and `error` says why.
std::optional<HackOptions> ParseHackOptions(const std::vector<std::string_view>& args, std::string& error);

// The one-line usage printed with a bad option.
std::string HackUsage(std::string_view program);

// Reads a window id the way hacks are given one: decimal, or hexadecimal
// after "0x"; empty when the text is anything else.
std::optional<uint64_t> ParseWindowId(std::string_view text);

}  // namespace pellow
