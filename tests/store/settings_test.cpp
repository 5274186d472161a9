/*
 * Exercises the settings record and its conversion to and from stored texts. Load feeds each entry
 * of kSettingTable through ApplyStoredText, and StoredText goes the other way. Other tests cover
 * passwords: how they read back through the encoder, which ones would come back as none, and when
 * ClearEmptyPassword turns protection off. The last two tests cover the counters read from stored
 * text.
 */
#include "store/settings.h"

#include <gtest/gtest.h>

#include "store/encoding.h"

namespace pellow {
namespace {

// Loads a record from stored texts; a missing value reads as empty text.
SettingsRecord Load(std::initializer_list<std::pair<const char*, const char*>> stored) {
  // Each table entry then overwrites its own field, so a missing name behaves like a fresh store.
  SettingsRecord s;
  for (const SettingDef& def : kSettingTable) {
    std::string text;
    // A name listed twice takes its last value; names outside the table are never read.
    for (auto [name, value] : stored)
      if (std::string_view(name) == def.name) text = value;
    // Empty text is passed rather than skipped, so a missing value goes through the same range and
    // default rules as a stored one.
    ApplyStoredText(s, def, text);
  }
  return s;
}

// With every text empty, the numbers take their defaults and only SizeRandom is true: an empty
// flag text does not always mean false.
TEST(Settings, FreshSystemGivesTheDefaults) {
  SettingsRecord s = Load({});
  EXPECT_EQ(s.SpriteCount, 8);
  EXPECT_EQ(s.RefreshRate, 100);
  EXPECT_EQ(s.SpriteSize, 25);
  EXPECT_EQ(s.SpriteSpeed, 1);
  EXPECT_TRUE(s.SizeRandom);
  EXPECT_FALSE(s.TracersOn || s.RateRandom || s.SpeedRandom || s.Blank || s.PassActif);
  EXPECT_EQ(s.PassMot, "");
  EXPECT_EQ(s.gidb_bitmap, 101);
}

// A value below a setting's range falls back to its default, and a value above it clamps to the
// maximum. For example, SpriteCount 0 gives 8 and 45 gives 30. gidb_bitmap takes only 101 to 103,
// and anything else is 101. Texts are parsed like LeadingNumber and rounded half to even, so "2.5"
// is 2 and "3.5" is 4.
TEST(Settings, NumbersAreBroughtIntoTheirRanges) {
  struct Case {
    const char* name;
    const char* text;
    int32_t value;
  };
  // clang-format off
  const Case cases[] = {
      {"SpriteCount", "0", 8},       {"SpriteCount", "-3", 8},       {"SpriteCount", "45", 30},
      {"SpriteCount", "1", 1},       {"SpriteCount", "30", 30},      {"SpriteCount", "12abc", 12},
      {"SpriteCount", "abc", 8},     {"SpriteCount", "99999999999", 30},
      {"SpriteCount", "-99999999999", 8},                             {"SpriteCount", " 1 5", 15},
      {"SpriteCount", "&h14", 20},   {"SpriteCount", "2.5", 2},      {"SpriteCount", "3.5", 4},
      {"RefreshRate", "0", 100},     {"RefreshRate", "1", 1},        {"RefreshRate", "101", 100},
      {"SpriteSize", "10", 25},      {"SpriteSize", "400", 150},     {"SpriteSize", "150", 150},
      {"SpriteSpeed", "99", 50},     {"SpriteSpeed", "0", 1},        {"SpriteSpeed", "50", 50},
      {"gidb_bitmap", "102", 102},   {"gidb_bitmap", "103", 103},    {"gidb_bitmap", "", 101},
      {"gidb_bitmap", "104", 101},   {"gidb_bitmap", "abc", 101},    {"gidb_bitmap", " ", 101},
      {"gidb_bitmap", "102.4", 102}, {"gidb_bitmap", "99999999999", 101},
  };
  // clang-format on
  for (const auto& c : cases) {
    SettingsRecord s = Load({{c.name, c.text}});
    // The table entry's member pointer picks the field to compare, so one loop covers every
    // numeric setting.
    EXPECT_EQ(s.*SettingNamed(c.name).number, c.value) << c.name << " = \"" << c.text << '"';
  }
}

// Only the exact upper-case "TRUE" sets a flag, and even "TRUE " with a blank is false. The one
// exception is that empty text leaves SizeRandom at its default true, while a single blank makes
// it false.
TEST(Settings, FlagsAreTrueOnlyForExactlyTRUE) {
  struct Case {
    const char* name;
    const char* text;
    bool value;
  };
  // clang-format off
  const Case cases[] = {
      {"TracersOn", "TRUE", true},   {"TracersOn", "true", false},  {"TracersOn", "", false},
      {"TracersOn", "TRUE ", false}, {"Blank", "TRUE", true},       {"PassActif", "FALSE", false},
      {"SizeRandom", "", true},      {"SizeRandom", "FALSE", false}, {"SizeRandom", " ", false},
      {"SizeRandom", "TRUE", true},  {"RateRandom", "TRUE", true},  {"SpeedRandom", "True", false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SettingsRecord s = Load({{c.name, c.text}});
    EXPECT_EQ(s.*SettingNamed(c.name).flag, c.value) << c.name << " = \"" << c.text << '"';
  }
}

// Every field is set away from its default, including a password with high-byte characters, so a
// field lost on either side would break the equality.
TEST(Settings, SaveThenLoadGivesEveryFieldBack) {
  SettingsRecord a;
  a.SpriteCount = 17;
  a.TracersOn = true;
  a.RefreshRate = 3;
  a.RateRandom = true;
  a.SpriteSize = 149;
  a.SizeRandom = false;
  a.SpriteSpeed = 50;
  a.SpeedRandom = true;
  a.Blank = true;
  a.PassActif = true;
  a.PassMot = "Mot de Passe\xE9\xFF";
  a.gidb_bitmap = 103;
  SettingsRecord b;
  for (const SettingDef& def : kSettingTable) {
    std::string text = StoredText(a, def);
    if (text.empty()) text = " ";  // the store never writes an empty value
    ApplyStoredText(b, def, text);
  }
  EXPECT_EQ(a, b);
}

// The table order fixes the text order. Flags are written as "TRUE" or "FALSE", numbers as plain
// decimal with no range check, so -4 stays -4. The password is written in its encoded form, empty
// when there is none.
TEST(Settings, StoredTexts) {
  SettingsRecord s = Load({});
  std::vector<std::string> texts;
  for (const SettingDef& def : kSettingTable) texts.push_back(StoredText(s, def));
  EXPECT_EQ(texts, (std::vector<std::string>{"8", "FALSE", "100", "FALSE", "25", "TRUE", "1", "FALSE", "FALSE", "FALSE",
                                             "", "101"}));
  s.PassMot = "abc";
  EXPECT_EQ(StoredText(s, SettingNamed("PassMot")), EncodePassword("abc"));
  s.SpriteCount = -4;
  EXPECT_EQ(StoredText(s, SettingNamed("SpriteCount")), "-4");
}

// Only "", "0" and " " count as no password; any longer text, even two blanks or "00", keeps
// protection on.
TEST(Settings, EmptyPasswordTurnsProtectionOff) {
  const std::pair<const char*, bool> cases[] = {{"", false},  {"0", false}, {" ", false},
                                                {"  ", true}, {"00", true}, {"a", true}};
  for (auto [pass, stays_on] : cases) {
    SettingsRecord s;
    s.PassActif = true;
    s.PassMot = pass;
    ClearEmptyPassword(s);
    EXPECT_EQ(s.PassActif, stays_on) << '"' << pass << '"';
  }
}

// PasswordReadBack stands for storing then loading.
TEST(Settings, PasswordsReadBackAsTheyWereSet) {
  // One character: each code alone. Then each code at the first and at the
  // last of 15 characters (the password boxes' limit), blanks included.
  for (int code = 1; code <= 255; ++code) {
    const char c = static_cast<char>(code);
    const std::string alone(1, c);
    if (code == 0xCE) {
      // "\xCE" + 'Q' - 255 = 32: stored as a single blank, the sign of no password.
      EXPECT_EQ(PasswordReadBack(alone), "");
    } else {
      EXPECT_EQ(PasswordReadBack(alone), alone) << "code " << code;
    }
    const std::string first = c + std::string("abcdefghijklmn");
    const std::string last = std::string("abcdefghijklmn") + c;
    EXPECT_EQ(PasswordReadBack(first), first) << "code " << code << " first";
    EXPECT_EQ(PasswordReadBack(last), last) << "code " << code << " last";
    EXPECT_FALSE(ReadsBackAsNoPassword(first)) << "code " << code << " first";
    EXPECT_FALSE(ReadsBackAsNoPassword(last)) << "code " << code << " last";
  }
  const std::string blanks[] = {" Secret", "Secret ", " Secret ", "  ", "   a   "};
  for (const std::string& p : blanks) EXPECT_EQ(PasswordReadBack(p), p) << '[' << p << ']';
}

// ReadsBackAsNoPassword picks out non-empty passwords that the round trip would lose: exactly "0",
// " " and "\xCE", as the loop over every one-byte code below confirms.
TEST(Settings, PasswordsTheStoreWouldReadBackAsNone) {
  // clang-format off
  const std::pair<const char*, bool> cases[] = {
      {"0", true},      {" ", true},      {"\xCE", true},   // "Î" scrambles to one blank
      {"", false},      // no password asked for: nothing to lose
      {"00", false},    {"  ", false},    {"0 ", false},    {" 0", false},
      {"\xCE\xCE", false}, {"\xCE ", false}, {" \xCE", false}, {"a", false},
  };
  // clang-format on
  for (auto [pass, refused] : cases) {
    EXPECT_EQ(ReadsBackAsNoPassword(pass), refused) << '[' << pass << ']';
    // Whatever is not refused keeps protection on once stored and read back.
    if (!refused && *pass) {
      SettingsRecord s;
      s.PassActif = true;
      s.PassMot = PasswordReadBack(pass);
      ClearEmptyPassword(s);
      EXPECT_TRUE(s.PassActif) << '[' << pass << ']';
    }
  }
  for (int code = 1; code <= 255; ++code) {
    const std::string alone(1, static_cast<char>(code));
    EXPECT_EQ(ReadsBackAsNoPassword(alone), alone == "0" || alone == " " || code == 0xCE) << "code " << code;
  }
}

// Empty, blank, zero, negative or non-numeric text gives 1; otherwise the count goes up by one,
// but never above 32767.
TEST(Settings, ViolationCountStopsAt32767) {
  // clang-format off
  const std::pair<const char*, int32_t> cases[] = {
      {"", 1}, {" ", 1}, {"0", 1}, {"1", 2}, {"41", 42}, {"32766", 32767}, {"32767", 32767},
      {"99999999999", 32767}, {"-5", 1}, {"abc", 1},
  };
  // clang-format on
  for (auto [text, next] : cases) EXPECT_EQ(NextViolationCount(text), next) << '"' << text << '"';
}

// Unlike the violation count, a partly numeric text such as "12abc" gives 1 here, and 2147483647
// stays at that value instead of overflowing.
TEST(Settings, StartCountTreatsAnythingButANumberAsZero) {
  // clang-format off
  const std::pair<const char*, int32_t> cases[] = {
      {"", 1}, {"1", 2}, {"41", 42}, {"La valeur du registre recherchée n'est pas de type STRING !", 1},
      {"12abc", 1}, {"2147483647", 2147483647},
  };
  // clang-format on
  for (auto [text, next] : cases) EXPECT_EQ(NextStartCount(text), next) << '"' << text << '"';
}

}  // namespace
}  // namespace pellow
