/*
 * Checks the reading of the saver's command line: which switch it holds, the window handle in its
 * numeric tail, the arguments after the program name (the installed path counts whole even with
 * blanks), and the quoted start-up guard command that reads back as a plain full-screen start.
 */
#include "app/command_line.h"
#include "store/guard_command.h"

#include <gtest/gtest.h>

namespace pellow {
namespace {

// The switch is a slash followed by s, p, c or a. Case and surrounding blanks do not matter, and
// text after the letter is ignored, so "/sfoo" is full screen. Empty or blank text means full
// screen. A letter without a slash, a dash or a lone slash is unknown.
TEST(CommandLine, SwitchComesFromTheTrimmedLowerCasedCopy) {
  // clang-format off
  const std::pair<const char*, RunSwitch> cases[] = {
      {"", RunSwitch::FullScreen},          {"   ", RunSwitch::FullScreen},
      {"/s", RunSwitch::FullScreen},        {"/S", RunSwitch::FullScreen},
      {"  /s  ", RunSwitch::FullScreen},    {"/sfoo", RunSwitch::FullScreen},
      {"/p 1234", RunSwitch::Preview},      {"/P:1234", RunSwitch::Preview},
      {"/c", RunSwitch::Settings},          {"/C:5678", RunSwitch::Settings},
      {"/a", RunSwitch::PasswordChange},    {"/A", RunSwitch::PasswordChange},
      {"/x", RunSwitch::Unknown},           {"/X foo", RunSwitch::Unknown},
      {"s", RunSwitch::Unknown},            {"-s", RunSwitch::Unknown},
      {"/", RunSwitch::Unknown},
  };
  // clang-format on
  for (auto [raw, sw] : cases) EXPECT_EQ(SwitchOf(WorkingCopy(raw)), sw) << '"' << raw << '"';
}

TEST(CommandLine, UnknownSwitchMessageQuotesTheRawText) {
  // The message quotes the raw text, not the working copy, so case and the trailing blank survive.
  EXPECT_EQ(UnknownSwitchMessage("/x"), "Paramètre inconnu: [/x]");
  EXPECT_EQ(UnknownSwitchMessage("/X foo "), "Paramètre inconnu: [/X foo ]");
}

// A colon or blanks may separate the number, and trailing blanks are ignored. "&h" reads
// hexadecimal, and anything that is not a number gives 0. Halves round to even ("2.5" gives 2),
// and overflow saturates at 2147483647.
TEST(CommandLine, HostWindowIsTheLongestNumericTail) {
  // clang-format off
  const std::pair<const char*, uint32_t> cases[] = {
      {"/p 1234", 1234},     {"/p:1234", 1234},     {"/p", 0},          {"/p ", 0},
      {"/p   77  ", 77},     {"/p 12ab", 0},        {"/p &h10", 16},    {"/p -1", 0xFFFFFFFFu},
      {"/p 1234567890123456789012345", 2147483647}, {"/p:0", 0},        {"/p 2.5", 2},
  };
  // clang-format on
  for (auto [text, hwnd] : cases) EXPECT_EQ(HostWindowFromCommandLine(WorkingCopy(text)), hwnd) << text;
}

// Handles are unsigned 32-bit numbers: the upper half of the range is as valid
// as the lower one. Beyond it, and below 0, the old saturating reading stays.
TEST(CommandLine, HostWindowIsTheHandlesThirtyTwoBits) {
  // clang-format off
  const std::pair<const char*, uint32_t> cases[] = {
      {"/p 2147483647", 2147483647u},      {"/p 2147483648", 2147483648u},
      {"/p 2147483648.5", 2147483648u},    {"/p 3000000000", 3000000000u},
      {"/p 4294901862", 4294901862u},      {"/p 4294967295", 4294967295u},
      {"/p 4294967295.4", 4294967295u},    {"/p:4294967295", 4294967295u},
      {"/p &h80000000", 0x80000000u},      {"/p &hFFFFFFFF", 0xFFFFFFFFu},
      {"/p 4294967296", 2147483647u},      {"/p 4294967295.5", 2147483647u},
      {"/p 99999999999", 2147483647u},     {"/p &h100000000", 2147483647u},
      {"/p -2147483648", 0x80000000u},     {"/p -2147483649", 0x80000000u},
      {"/c:3000000000", 3000000000u},      {"/a 3000000000", 3000000000u},
      {"/C:4294967295", 4294967295u},      {"/c", 0},
  };
  // clang-format on
  for (auto [text, hwnd] : cases) EXPECT_EQ(HostWindowFromCommandLine(WorkingCopy(text)), hwnd) << text;
}

// An unquoted name ends at the first blank or tab, and a quoted one at its closing quote. Blanks
// before the arguments are skipped, but those after them are kept ("/c ").
TEST(CommandLine, ArgumentsFollowTheProgramName) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"Pellow.scr /x", "/x"},
      {"\"C:\\Program Files\\Pellow.scr\" /X foo", "/X foo"},
      {"\"C:\\a b\\Pellow.scr\"   /p 12", "/p 12"},
      {"Pellow.scr", ""},
      {"\"Pellow.scr\"", ""},
      {"C:\\Pellow.scr\t/c ", "/c "},
  };
  // clang-format on
  for (auto [full, args] : cases) EXPECT_EQ(ArgumentsOf(full), args) << full;
}

// A start-up entry of an older version holds the program's path unquoted;
// started as it stands, the program gets it unquoted too, blanks and all.
TEST(CommandLine, OwnPathUnquotedIsAllOfTheProgramName) {
  // The line must begin with this path, compared without regard to case, and the path must end at
  // a blank or at the line's end. "Pellow.scrx" therefore falls back to the name ending at the
  // first blank.
  const std::string_view installed = "C:\\Program Files (x86)\\Pellow\\Pellow.scr";
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files (x86)\\Pellow\\Pellow.scr", ""},
      {"C:\\Program Files (x86)\\Pellow\\Pellow.scr /s", "/s"},
      {"C:\\Program Files (x86)\\Pellow\\Pellow.scr  \t/p 1234", "/p 1234"},
      {"c:\\program files (x86)\\pellow\\PELLOW.SCR /c", "/c"},
      {"\"C:\\Program Files (x86)\\Pellow\\Pellow.scr\" /a", "/a"},
      // Not this program: the name ends at the first blank as always.
      {"C:\\Program Files (x86)\\Other\\Pellow.scr", "Files (x86)\\Other\\Pellow.scr"},
      {"C:\\Program Files (x86)\\Pellow\\Pellow.scrx /s", "Files (x86)\\Pellow\\Pellow.scrx /s"},
      {"C:\\Program", ""},
  };
  // clang-format on
  for (auto [full, args] : cases) EXPECT_EQ(ArgumentsOf(full, installed), args) << full;

  // The same match holds for a path with a non-ASCII letter.
  const std::string_view accented = "C:\\\u00C9crans de veille\\Pellow\\Pellow.scr";
  EXPECT_EQ(ArgumentsOf("C:\\\u00C9crans de veille\\Pellow\\Pellow.scr", accented), "");
  EXPECT_EQ(ArgumentsOf("C:\\\u00C9crans de veille\\Pellow\\Pellow.scr /S", accented), "/S");
}

TEST(CommandLine, GuardCommandIsTheQuotedPathWithOneBackslashBeforeTheName) {
  // Exactly one backslash joins folder and name: "C:\\" gets no second one and "C:" gets one.
  EXPECT_EQ(GuardCommand("C:\\Savers", "Pellow"), "\"C:\\Savers\\Pellow.scr\"");
  EXPECT_EQ(GuardCommand("C:\\", "Pellow"), "\"C:\\Pellow.scr\"");
  EXPECT_EQ(GuardCommand("C:", "Pellow"), "\"C:\\Pellow.scr\"");
  EXPECT_EQ(GuardCommand("C:\\Program Files (x86)\\Pellow Test", "Pellow"),
            "\"C:\\Program Files (x86)\\Pellow Test\\Pellow.scr\"");
  EXPECT_EQ(GuardCommandFor("C:\\Pellow.scr"), "\"C:\\Pellow.scr\"");
  // A dot in a folder is no extension, so ".scr" is appended. An existing ".SCR" becomes lower
  // case.
  EXPECT_EQ(GuardCommandFor("D:\\a.b\\Saver"), "\"D:\\a.b\\Saver.scr\"");
  EXPECT_EQ(GuardCommandFor("C:\\\u00C9crans de veille\\Pellow\\Pellow.SCR"),
            "\"C:\\\u00C9crans de veille\\Pellow\\Pellow.scr\"");
  // What the command line reading makes of it: the program alone, no switch.
  const std::string cmd = GuardCommand("C:\\Program Files (x86)\\Pellow Test", "Pellow");
  // The quotes keep the path with blanks in one piece. The empty arguments then read as the
  // full-screen switch.
  EXPECT_EQ(ArgumentsOf(cmd, "C:\\Program Files (x86)\\Pellow Test\\Pellow.scr"), "");
  EXPECT_EQ(SwitchOf(WorkingCopy(ArgumentsOf(cmd))), RunSwitch::FullScreen);
}

}  // namespace
}  // namespace pellow
