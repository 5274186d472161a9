/*
 * Lists each stored setting in kSettingTable with its value name, its kind and the SettingsRecord
 * member it fills. ApplyStoredText and StoredText switch on the kind to turn stored text into a
 * field and back: numbers are held to their range, flags compare with "TRUE", the password goes
 * through the scrambling, and the logo is kept to the known ids. The password helpers run a plain
 * password through that round trip to see what would be read back.
 */
#include "store/settings.h"

#include <algorithm>
#include <stdexcept>

#include "common/text.h"
#include "store/encoding.h"
#include "store/numbers.h"

namespace pellow {

using R = SettingsRecord;

const std::array<SettingDef, 12> kSettingTable = {{
    {"SpriteCount", SettingKind::Number, &R::SpriteCount, nullptr, {1, 30, 8}},
    {"TracersOn", SettingKind::Flag, nullptr, &R::TracersOn},
    {"RefreshRate", SettingKind::Number, &R::RefreshRate, nullptr, {1, 100, 100}},
    {"RateRandom", SettingKind::Flag, nullptr, &R::RateRandom},
    {"SpriteSize", SettingKind::Number, &R::SpriteSize, nullptr, {25, 150, 25}},
    {"SizeRandom", SettingKind::FlagTrueWhenEmpty, nullptr, &R::SizeRandom},
    {"SpriteSpeed", SettingKind::Number, &R::SpriteSpeed, nullptr, {1, 50, 1}},
    {"SpeedRandom", SettingKind::Flag, nullptr, &R::SpeedRandom},
    {"Blank", SettingKind::Flag, nullptr, &R::Blank},
    {"PassActif", SettingKind::Flag, nullptr, &R::PassActif},
    {"PassMot", SettingKind::Password},
    {"gidb_bitmap", SettingKind::Logo, &R::gidb_bitmap},
}};

const SettingDef& SettingNamed(std::string_view name) {
  for (const SettingDef& d : kSettingTable)
    if (name == d.name) return d;
  // Any name not in the table throws std::out_of_range.
  throw std::out_of_range("no such setting");
}

namespace {

int32_t LogoFromText(std::string_view text) {
  if (text.empty()) text = "101";
  auto v = WholeNumber(text);
  // Text that is not a whole number gives kDefaultLogo, and so does a number that is not in
  // kLogoIds.
  int32_t id = v ? RoundToInt32(*v) : kDefaultLogo;
  // Only the logos the program carries; anything else would draw nothing.
  return std::find(std::begin(kLogoIds), std::end(kLogoIds), id) != std::end(kLogoIds) ? id : kDefaultLogo;
}

}  // namespace

void ApplyStoredText(SettingsRecord& s, const SettingDef& def, std::string_view text) {
  switch (def.kind) {
    case SettingKind::Number: {
      // Ties round to even. A value below min takes below_min, not min, and one above max takes
      // max.
      int32_t n = RoundToInt32(LeadingNumber(text));
      if (n < def.range.min)
        n = def.range.below_min;
      else if (n > def.range.max)
        n = def.range.max;
      s.*def.number = n;
      break;
    }
    // Only the exact upper-case "TRUE" is true; "true" or " TRUE" read as false.
    case SettingKind::Flag: s.*def.flag = text == "TRUE"; break;
    // A missing value, read as empty text, counts as true.
    case SettingKind::FlagTrueWhenEmpty: s.*def.flag = text == "TRUE" || text.empty(); break;
    // A stored single blank decodes to the empty password.
    case SettingKind::Password: s.PassMot = DecodePassword(text); break;
    case SettingKind::Logo: s.*def.number = LogoFromText(text); break;
  }
}

std::string StoredText(const SettingsRecord& s, const SettingDef& def) {
  switch (def.kind) {
    case SettingKind::Number:
    case SettingKind::Logo: return DecimalText(s.*def.number);
    case SettingKind::Flag:
    case SettingKind::FlagTrueWhenEmpty: return s.*def.flag ? "TRUE" : "FALSE";
    case SettingKind::Password: return EncodePassword(s.PassMot);
  }
  return {};
}

// "0" and a single blank count as no password as well.
bool IsEmptyPassword(std::string_view pass) { return pass.empty() || pass == "0" || pass == " "; }

std::string PasswordReadBack(std::string_view plain) {
  SettingsRecord s;
  s.PassMot = std::string(plain);
  const SettingDef& def = SettingNamed("PassMot");
  std::string text = StoredText(s, def);
  // This follows WriteKeyText's single-blank rule, so the text read back is what the store would
  // hold.
  if (text.empty()) text.assign(1, ' ');  // the store never writes an empty value
  SettingsRecord back;
  ApplyStoredText(back, def, text);
  return back.PassMot;
}

bool ReadsBackAsNoPassword(std::string_view plain) {
  // True when a non-empty password would read back as none, for example a typed "0".
  return !plain.empty() && IsEmptyPassword(PasswordReadBack(plain));
}

void ClearEmptyPassword(SettingsRecord& s) {
  if (IsEmptyPassword(s.PassMot)) s.PassActif = false;
}

int32_t NextViolationCount(std::string_view stored) {
  int32_t n = stored.empty() ? 0 : RoundToInt32(LeadingNumber(stored));
  // "abc" gives 0 and then 1; "40000" is held at 32767 and stays there.
  n = std::clamp(n, 0, 32767);
  return n < 32767 ? n + 1 : n;
}

int32_t NextStartCount(std::string_view stored) {
  // The whole text must be a number, so "12x" counts as 0 and gives 1. The count stops at
  // INT32_MAX.
  auto v = WholeNumber(stored);
  int32_t n = v ? RoundToInt32(*v) : 0;
  return n < INT32_MAX ? n + 1 : n;
}

}  // namespace pellow
