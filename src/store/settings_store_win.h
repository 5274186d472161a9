// Moves the whole settings record between the registry and memory.
#pragma once

namespace pellow {

void LoadSettings();  // reads every value afresh into Settings
void SaveSettings();  // writes every field of Settings

}  // namespace pellow
