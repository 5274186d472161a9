// Text at the boundary with Windows: the sources hold UTF-8, the user sees
// wide strings, and the registry keeps ANSI bytes of the system code page.
#pragma once
#include <windows.h>
#include <optional>
#include <string>
#include <string_view>

namespace pellow {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);    // wide → UTF-8
std::string ToAnsi(std::wstring_view wide);    // wide → ANSI code page
std::wstring FromAnsi(std::string_view ansi);  // ANSI code page → wide
// Wide → ANSI code page only when every character is held exactly: nothing
// when one would become the default character or a look-alike ("?" for a
// Cyrillic letter, "A" for "Ā"). Passwords go through this one.
std::optional<std::string> ToAnsiExact(std::wstring_view wide);
std::string Utf8ToAnsi(std::string_view utf8);

// Window text, read and written through the wide functions.
std::wstring GetText(HWND hwnd);
void SetText(HWND hwnd, std::string_view utf8);

// The program's message box: OK button, the application's title.
void ShowMessage(HWND owner, std::string_view utf8);

// Title of every message box and of the About box.
inline constexpr char kAppTitle[] = "Pellow";

}  // namespace pellow
