// Registry helpers of the in-process tests: the exact bytes of a value, and
// the clean slate every test starts from.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "common/handles_win.h"
#include "store/guard_win.h"
#include "store/settings.h"

namespace pellow::testing {

// The bytes of a value without its closing NUL; nothing when the key or the
// value is missing.
inline std::optional<std::string> ValueBytes(HKEY root, const char* path, const char* name) {
  UniqueKey key;
  if (::RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return std::nullopt;
  DWORD size = 0, type = 0;
  if (::RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  std::string s(size, '\0');
  if (::RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(s.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  s.resize(size);
  if (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

// A stored setting's bytes; nothing when missing.
inline std::optional<std::string> Stored(const char* name) { return ValueBytes(HKEY_CURRENT_USER, kSettingsKey, name); }

inline void DeleteProgramKey() { ::RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Talvin"); }

// No settings, and no start-up guard armed under either root.
inline void CleanRegistry() {
  DeleteProgramKey();
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    UniqueKey key;
    if (::RegOpenKeyExA(root, kRunOnceKey, 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) continue;
    ::RegDeleteValueA(key.get(), kGuardValue);
  }
}

}  // namespace pellow::testing
