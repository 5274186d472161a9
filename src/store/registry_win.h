// The four routines that read and write registry text (ANSI bytes, REG_SZ).
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace pellow {

// Per-user values: found / written. An empty text is written as " ", and the
// caller's text changes with it. A key that cannot be created for a write is
// told to the debugger.
bool ReadKeyText(HKEY root, const std::string& path, const std::string& name, std::string& text);
bool WriteKeyText(HKEY root, const std::string& path, const std::string& name, std::string& text);

// A value under "Software\Talvin\<sub_key>" of HKEY_CURRENT_USER, or of
// HKEY_LOCAL_MACHINE when machine_wide. No sub-key (or one of blanks and
// backslashes only) means the program's name. Nothing when the value is missing.
std::optional<std::string> ReadAppText(const std::string& name, std::optional<std::string> sub_key = std::nullopt,
                                       bool machine_wide = false);

// Writes the text as it is (an empty text stays empty); the status of the
// write, or of the key's creation when that failed (told to the debugger).
LONG WriteValueText(HKEY root, const std::string& path, const std::string& name, const std::string& text);

// The program's full path as the system gives it.
std::wstring ProgramPath();

// The program's file name without its extension, and the folder that holds it.
std::string ProgramName();
std::string ProgramFolder();

inline constexpr REGSAM kSettingsAccess = 0x2003F;
inline constexpr REGSAM kAppAccess = 0x3F;
inline constexpr char kNotTextMessage[] = "La valeur du registre recherchée n'est pas de type STRING !";

}  // namespace pellow
