// State shared by the whole program for the length of one run.
#pragma once
#include <cstdint>
#include <string>

#include "common/rect.h"
#include "store/settings.h"

namespace pellow {

enum : int32_t { kRunModeDialog = 0, kRunModeFullScreen = 1, kRunModePreview = 4 };

inline SettingsRecord Settings;       // filled by LoadSettings
inline int32_t RunMode = kRunModeDialog;
inline Rect32 ScreenRect;             // the area the saver covers
inline std::string Voir;              // the start-up guard marker as read at start
inline std::string IntrusionSeen;     // "oui" when this start found the guard armed
inline bool PassFormFromSetup = false; // read by nobody: the password dialog is given the record it edits

}  // namespace pellow
