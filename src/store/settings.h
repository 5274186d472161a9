// The settings record and the rules that turn stored text into settings and
// back. One table lists every stored value with its kind and range; the
// registry routines, the settings dialog and the tests all go through it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellow {

struct SettingsRecord {
  int32_t SpriteCount = 0;
  bool TracersOn = false;
  int32_t RefreshRate = 0;
  bool RateRandom = false;
  int32_t SpriteSize = 0;
  bool SizeRandom = false;
  int32_t SpriteSpeed = 0;
  bool SpeedRandom = false;
  bool Blank = false;
  bool PassActif = false;
  std::string PassMot;  // always the plain password
  int32_t gidb_bitmap = 0;

  bool operator==(const SettingsRecord&) const = default;
};

enum class SettingKind {
  Number,             // leading number, then the range rule
  Flag,               // true only for exactly "TRUE"
  FlagTrueWhenEmpty,  // true for "TRUE" or for empty text
  Password,           // scrambled text
  Logo,               // resource number of the logo: 101, 102 or 103
};

// A number below min reads as below_min; one above max reads as max.
struct NumberRange {
  int32_t min = 0;
  int32_t max = 0;
  int32_t below_min = 0;
};

struct SettingDef {
  const char* name;
  SettingKind kind;
  int32_t SettingsRecord::*number = nullptr;
  bool SettingsRecord::*flag = nullptr;
  NumberRange range{};
};

// Per-user key of every setting (and of "Voir" and "Violation").
inline constexpr char kSettingsKey[] = "SOFTWARE\\Talvin\\ScreenSaver";

// In the order they are loaded and saved.
extern const std::array<SettingDef, 12> kSettingTable;

const SettingDef& SettingNamed(std::string_view name);

inline constexpr int32_t kLogoIds[] = {101, 102, 103};
inline constexpr int32_t kDefaultLogo = 101;

// Stores the value read from the registry (empty text when it is missing)
// into its field by the setting's rule.
void ApplyStoredText(SettingsRecord& s, const SettingDef& def, std::string_view text);

// The text SaveSettings writes for the field.
std::string StoredText(const SettingsRecord& s, const SettingDef& def);

// "", "0" and " " all mean that no password is set.
bool IsEmptyPassword(std::string_view pass);

// The password LoadSettings gives back once SaveSettings has stored plain.
std::string PasswordReadBack(std::string_view plain);

// A password that is set but that the store would give back as no password:
// "0", one blank, or one whose scrambled form is a single blank ("\xCE", Î).
// Stored, it would silently turn protection off; the password dialog refuses it.
bool ReadsBackAsNoPassword(std::string_view plain);

// Turns PassActif off when no password is set.
void ClearEmptyPassword(SettingsRecord& s);

// The intrusion count after one more: a missing or empty text is 0; the count
// never goes below 0 and stops at 32767.
int32_t NextViolationCount(std::string_view stored);

// The machine-wide start count after one more start: a stored text that is not
// a number (or a missing value) counts as 0.
int32_t NextStartCount(std::string_view stored);

}  // namespace pellow
