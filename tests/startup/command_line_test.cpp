/*
 * Checks the helpers that turn a raw command line into a run switch, a host window number, an
 * argument string and a guard command path. Each test walks a table of input and expected result
 * and prints the input on failure, so one bad row does not hide the others.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

namespace pellow {
namespace {

// Only the slash and the letter after it decide the switch, in either case, and anything after
// them is ignored. Empty or blank text means FullScreen, while a missing slash or a bare "/" gives
// Unknown.
TEST(CommandLine, SwitchComesFromTheTrimmedLowerCasedCopy) {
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
  // WorkingCopy runs first, so the blanks in "  /s  " and the capital in "/S" are dealt with
  // before SwitchOf sees the text.
  for (auto [raw, sw] : cases) EXPECT_EQ(SwitchOf(WorkingCopy(raw)), sw) << '"' << raw << '"';
}

// The message keeps the text exactly as passed, with its case and its trailing blank.
TEST(CommandLine, UnknownSwitchMessageQuotesTheRawText) {
  EXPECT_EQ(UnknownSwitchMessage("/x"), "Paramètre inconnu: [/x]");
  EXPECT_EQ(UnknownSwitchMessage("/X foo "), "Paramètre inconnu: [/X foo ]");
}

// The whole tail after the switch letter, ':' or blanks must be numeric, or the result is 0. So
// "12ab" gives 0 and "&h10" reads as hexadecimal 16. "2.5" rounds half to even, giving 2, and an
// overlong value saturates at the int32 maximum.
TEST(CommandLine, HostWindowIsTheLongestNumericTail) {
  const std::pair<const char*, int32_t> cases[] = {
      {"/p 1234", 1234},     {"/p:1234", 1234},     {"/p", 0},          {"/p ", 0},
      {"/p   77  ", 77},     {"/p 12ab", 0},        {"/p &h10", 16},    {"/p -1", -1},
      {"/p 1234567890123456789012345", 2147483647}, {"/p:0", 0},        {"/p 2.5", 2},
  };
  for (auto [text, hwnd] : cases) EXPECT_EQ(HostWindowFromCommandLine(WorkingCopy(text)), hwnd) << text;
}

// A quoted program name ends at its closing quote, even with blanks inside. An unquoted one ends
// at the first blank or tab. The separating whitespace is dropped, but trailing blanks of the
// arguments stay, as "/c " shows.
TEST(CommandLine, ArgumentsFollowTheProgramName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Pellow.scr /x", "/x"},
      {"\"C:\\Program Files\\Pellow.scr\" /X foo", "/X foo"},
      {"\"C:\\a b\\Pellow.scr\"   /p 12", "/p 12"},
      {"Pellow.scr", ""},
      {"\"Pellow.scr\"", ""},
      {"C:\\Pellow.scr\t/c ", "/c "},
  };
  for (auto [full, args] : cases) EXPECT_EQ(ArgumentsOf(full), args) << full;
}

// A backslash is added only when the folder does not already end in one, so "C:" gets one and
// "C:\\" does not get a second.
TEST(CommandLine, GuardCommandHasExactlyOneBackslashBeforeTheName) {
  EXPECT_EQ(GuardCommand("C:\\Savers", "Pellow"), "C:\\Savers\\Pellow.scr");
  EXPECT_EQ(GuardCommand("C:\\", "Pellow"), "C:\\Pellow.scr");
  EXPECT_EQ(GuardCommand("C:", "Pellow"), "C:\\Pellow.scr");
}

}  // namespace
}  // namespace pellow
