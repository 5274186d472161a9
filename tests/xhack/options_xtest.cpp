// The hack's command line: XScreenSaver's options, and the saver's settings
// read with the stored values' rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xhack/options.h"

namespace pellow {
namespace {

// Runs ParseHackOptions on the words that would follow the program's name and, when asked, hands
// back its error text, so a test can check both the result and the reason.
std::optional<HackOptions> Parse(std::vector<std::string_view> args, std::string* error = nullptr) {
  std::string e;
  auto o = ParseHackOptions(args, e);
  if (error != nullptr) *error = e;
  return o;
}

// With no words at all, parsing succeeds and gives the stored defaults, with no frame counter and
// no delay set.
TEST(HackOptions, NothingGivenIsTheSettingsOfAFreshMachineInAWindowOfItsOwn) {
  const auto o = Parse({});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->target, HackTarget::OwnWindow);
  EXPECT_FALSE(o->fps);
  EXPECT_FALSE(o->delay_us);
  const SettingsRecord& s = o->settings;
  EXPECT_EQ(s.SpriteCount, 8);
  EXPECT_EQ(s.RefreshRate, 100);
  EXPECT_EQ(s.SpriteSize, 25);
  EXPECT_EQ(s.SpriteSpeed, 1);
  EXPECT_TRUE(s.SizeRandom);
  EXPECT_FALSE(s.SpeedRandom || s.RateRandom || s.TracersOn || s.Blank || s.PassActif);
  EXPECT_EQ(s.gidb_bitmap, 101);
}

// Each case gives one option one value and checks the field it sets. Bad numbers are not refused:
// a count of 45 becomes 30, while 0, -3 and abc leave it at 8. Digits followed by letters are read
// up to the letters. Logo numbers 2 and 3 pick bitmaps 102 and 103, and anything else picks 101.
TEST(HackOptions, NumbersFollowTheStoredValuesRangesAndReading) {
  struct Case {
    const char* option;
    const char* value;
    int32_t SettingsRecord::*field;
    int32_t want;
  };
  // clang-format off
  const Case cases[] = {
      {"-count", "12", &SettingsRecord::SpriteCount, 12}, {"-count", "0", &SettingsRecord::SpriteCount, 8},
      {"-count", "-3", &SettingsRecord::SpriteCount, 8},  {"-count", "45", &SettingsRecord::SpriteCount, 30},
      {"-count", "12abc", &SettingsRecord::SpriteCount, 12}, {"-count", "abc", &SettingsRecord::SpriteCount, 8},
      {"-size", "10", &SettingsRecord::SpriteSize, 25},   {"-size", "400", &SettingsRecord::SpriteSize, 150},
      {"-size", "80", &SettingsRecord::SpriteSize, 80},   {"-speed", "99", &SettingsRecord::SpriteSpeed, 50},
      {"-speed", "0", &SettingsRecord::SpriteSpeed, 1},   {"-rate", "0", &SettingsRecord::RefreshRate, 100},
      {"-rate", "101", &SettingsRecord::RefreshRate, 100}, {"-rate", "37", &SettingsRecord::RefreshRate, 37},
      {"--rate", "2.5", &SettingsRecord::RefreshRate, 2},  // ties to even, as stored text reads
      {"-logo", "2", &SettingsRecord::gidb_bitmap, 102},  {"-logo", "3", &SettingsRecord::gidb_bitmap, 103},
      {"-logo", "7", &SettingsRecord::gidb_bitmap, 101},  {"--logo", "x", &SettingsRecord::gidb_bitmap, 101},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto o = Parse({c.option, c.value});
    ASSERT_TRUE(o) << c.option << " " << c.value;
    // A pointer to member lets one loop check whichever field a case names.
    EXPECT_EQ(o->settings.*c.field, c.want) << c.option << " " << c.value;
  }
}

TEST(HackOptions, SwitchesTurnSettingsOnAndTheirNoFormsOff) {
  // One dash and two dashes both work for switches.
  const auto on = Parse({"-random-speed", "--random-rate", "-tracers", "-blank", "-fps"});
  ASSERT_TRUE(on);
  EXPECT_TRUE(on->settings.SpeedRandom && on->settings.RateRandom && on->settings.TracersOn && on->settings.Blank);
  EXPECT_TRUE(on->fps);
  // Later words win: -tracers then -no-tracers leaves tracers off. -no-random-size clears the one
  // switch that is on by default.
  const auto off = Parse({"-tracers", "-no-tracers", "-no-random-size", "--no-blank"});
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->settings.TracersOn || off->settings.SizeRandom || off->settings.Blank);
}

TEST(HackOptions, WhereToDraw) {
  EXPECT_EQ(Parse({"-root"})->target, HackTarget::Root);
  // Of -root and -window, the last one given decides.
  EXPECT_EQ(Parse({"-root", "-window"})->target, HackTarget::OwnWindow);
  // Window ids are read as decimal, or as hexadecimal after 0x or 0X with digits of either case.
  const auto dec = Parse({"-window-id", "4194311"});
  ASSERT_TRUE(dec);
  EXPECT_EQ(dec->target, HackTarget::WindowId);
  EXPECT_EQ(dec->window_id, 4194311u);
  EXPECT_EQ(Parse({"--window-id", "0x400007"})->window_id, 0x400007u);
  EXPECT_EQ(Parse({"-window-id", "0XaBc"})->window_id, 0xABCu);
  const auto d = Parse({"-delay", "20000"});
  ASSERT_TRUE(d && d->delay_us);
  EXPECT_EQ(*d->delay_us, 20000);
}

// Unlike the number settings, these are refused. They are an unknown option, a word without a
// dash, a missing value, a window id of zero, with trailing letters, a bare 0x, or one past 32
// bits, a negative or wordy delay, a lone dash, and a switch name with extra letters.
TEST(HackOptions, BadOptionsAreRefusedWithTheReason) {
  const std::vector<std::vector<std::string_view>> bad = {
      {"-bogus"},           {"count"},
      {"-count"},           {"-window-id"},
      {"-window-id", "0"},  {"-window-id", "12x"},
      {"-window-id", "0x"}, {"-window-id", "4294967296"},
      {"-delay", "-5"},     {"-delay", "fast"},
      {"-size", "50", "-"}, {"-no-fpsx"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(Parse(args, &error)) << args[0];
    // Every refusal must carry a reason as well as an empty result.
    EXPECT_FALSE(error.empty()) << args[0];
  }
  // The usage text names the program it is given.
  EXPECT_NE(HackUsage("pellow").find("usage: pellow"), std::string::npos);
}

}  // namespace
}  // namespace pellow
