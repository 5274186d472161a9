// The About box both dialogs open with F1 or "?".
#pragma once
#include <windows.h>

namespace pellow {

// The system's About box, modal to `owner`, with the program's title, its
// credit line and its icon.
void ShowAboutBox(HWND owner);

// What the About box shows, in UTF-8.
inline constexpr char kAboutTitle[] = "Pellow";
inline constexpr char kAboutCredit[] = "Pellow, l'économiseur d'écran de Talvin.";

}  // namespace pellow
