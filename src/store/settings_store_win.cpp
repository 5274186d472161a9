#include "store/settings_store_win.h"

#include "store/globals.h"
#include "store/registry_win.h"

namespace pellow {

void LoadSettings() {
  for (const SettingDef& def : kSettingTable) {
    std::string text;
    ReadKeyText(HKEY_CURRENT_USER, kSettingsKey, def.name, text);
    ApplyStoredText(Settings, def, text);
  }
}

void SaveSettings() {
  for (const SettingDef& def : kSettingTable) {
    std::string text = StoredText(Settings, def);
    WriteKeyText(HKEY_CURRENT_USER, kSettingsKey, def.name, text);
  }
}

}  // namespace pellow
