// Moves the whole settings record between the registry and memory.
#pragma once
#include "store/settings.h"

namespace pellow {

// Every value read afresh from the registry (a missing one reads as its
// default).
SettingsRecord LoadSettings();
// Every field written to the registry.
void SaveSettings(const SettingsRecord& settings);

}  // namespace pellow
