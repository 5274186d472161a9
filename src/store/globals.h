// State shared by the whole program for the length of one run.
#pragma once
#include <cstdint>
#include <string>

#include "store/settings.h"

namespace pellow {

// Rectangle in pixels: left, top, right, bottom.
struct Rect32 {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

enum : int32_t { kRunModeDialog = 0, kRunModeFullScreen = 1, kRunModePreview = 4 };

inline SettingsRecord Settings;       // filled by LoadSettings
inline int32_t RunMode = kRunModeDialog;
inline Rect32 ScreenRect;             // the area the saver covers
inline std::string Voir;              // the start-up guard marker as read at start
inline std::string IntrusionSeen;     // "oui" when this start found the guard armed
inline bool PassFormFromSetup = false; // the password dialog came from the settings dialog

}  // namespace pellow
