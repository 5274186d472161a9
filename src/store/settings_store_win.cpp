/*
 * Copies every setting between the current user's registry key and a SettingsRecord. Both
 * directions walk kSettingTable in its order and leave text conversion and range rules to
 * ApplyStoredText and StoredText.
 */
#include "store/settings_store_win.h"

#include "store/registry_win.h"

namespace pellow {

SettingsRecord LoadSettings() {
  SettingsRecord settings;
  for (const SettingDef& def : kSettingTable) {
    std::string text;
    ReadKeyText(HKEY_CURRENT_USER, kSettingsKey, def.name, text);
    ApplyStoredText(settings, def, text);
  }
  return settings;
}

void SaveSettings(const SettingsRecord& settings) {
  for (const SettingDef& def : kSettingTable) {
    std::string text = StoredText(settings, def);
    WriteKeyText(HKEY_CURRENT_USER, kSettingsKey, def.name, text);
  }
}

}  // namespace pellow
