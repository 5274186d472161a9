/*
 * Wraps the ANSI registry calls. ReadKeyText and WriteKeyText carry per-user settings as REG_SZ
 * text. ReadAppText reads the program's own key, and WriteValueText writes the RunOnce entry. The
 * module-path helpers give the program's path, name and folder. Each key handle sits in a
 * UniqueKey, so it is released when it leaves scope, and a failure to create a key for a write
 * goes to OutputDebugStringA with its status.
 */
#include "store/registry_win.h"

#include <cstdio>
#include <cstring>

#include "common/handles_win.h"
#include "common/text_win.h"

namespace pellow {
namespace {

// Opens the key, creating it when missing, for the write that follows; a key
// that cannot be had is told to the debugger, with the status the system gave.
LONG CreateKeyForWrite(HKEY root, const std::string& path, REGSAM access, UniqueKey& key) {
  const LONG status =
      ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key.put(), nullptr);
  if (status != ERROR_SUCCESS) {
    char message[64];
    // The message is built in two parts, with the path between them and the status after it.
    std::snprintf(message, sizeof message, "\" (status %ld)\n", static_cast<long>(status));
    ::OutputDebugStringA(("Pellow: cannot create the registry key \"" + path + message).c_str());
  }
  return status;
}

}  // namespace

bool ReadKeyText(HKEY root, const std::string& path, const std::string& name, std::string& text) {
  UniqueKey key;
  if (::RegOpenKeyExA(root, path.c_str(), 0, kSettingsAccess, key.put()) != ERROR_SUCCESS) {
    text.clear();
    return false;
  }
  // A value longer than 1024 bytes makes the query fail, so it reads as missing and the text is
  // cleared.
  BYTE buffer[1024];
  DWORD size = sizeof buffer;
  DWORD type = 0;
  if (::RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, buffer, &size) != ERROR_SUCCESS) {
    text.clear();
    return false;
  }
  const DWORD stored_size = size;
  // One trailing NUL is dropped, so a stored "abc\0" gives "abc".
  if (size > 0 && buffer[size - 1] == 0) --size;
  if (type == REG_SZ) {
    text.assign(reinterpret_cast<const char*>(buffer), size);
  } else if (type == REG_DWORD) {
    // The number's own bytes, whatever the NUL rule above dropped.
    DWORD v = 0;
    // A REG_DWORD of 255 reads as "&hFF", which LeadingNumber turns back into 255. 0xFFFFFFFF
    // reads as -1.
    if (stored_size >= sizeof v) std::memcpy(&v, buffer, sizeof v);
    char hex[16];
    std::snprintf(hex, sizeof hex, "&h%lX", static_cast<unsigned long>(v));
    text = hex;
  }
  return true;
}

bool WriteKeyText(HKEY root, const std::string& path, const std::string& name, std::string& text) {
  UniqueKey key;
  if (CreateKeyForWrite(root, path, kSettingsAccess, key) != ERROR_SUCCESS) return false;
  // The empty text becomes a single blank, in the caller's string too; DecodePassword reads that
  // blank as the empty password.
  if (text.empty()) text.assign(1, ' ');
  // The size counts the terminating NUL.
  return ::RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

std::optional<std::string> ReadAppText(const std::string& name, std::optional<std::string> sub_key, bool machine_wide) {
  HKEY root = machine_wide ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  std::string sub;
  if (sub_key) {
    // Leading blanks and backslashes are cut, so " \\Sub" gives "Sub".
    size_t i = sub_key->find_first_not_of(" \\");
    if (i != std::string::npos) sub = sub_key->substr(i);
  }
  if (sub.empty()) sub = ProgramName();
  std::string path = "Software\\Talvin\\";
  path += sub;
  UniqueKey key;
  ::RegOpenKeyExA(root, path.c_str(), 0, kAppAccess, key.put());
  DWORD type = 0;
  DWORD size = 0;
  // This first query passes no buffer and only learns the type and size.
  if (!key || ::RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  // A value of any other type gives the message text, not nothing.
  if (type != REG_SZ) return std::string(kNotTextMessage);
  std::string data(size, '\0');
  // The second query fills the buffer; a failure here gives an empty text rather than nothing.
  if (::RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS)
    return std::string();
  // The size the second query returned is kept, then one trailing NUL is dropped.
  data.resize(size);
  if (!data.empty() && data.back() == '\0') data.pop_back();
  return data;
}

LONG WriteValueText(HKEY root, const std::string& path, const std::string& name, const std::string& text) {
  UniqueKey key;
  // The status is passed back so SetStartupGuard can tell a refused machine-wide write.
  if (const LONG status = CreateKeyForWrite(root, path, kAppAccess, key); status != ERROR_SUCCESS) return status;
  return ::RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

namespace {

std::string ModulePath() {
  char path[MAX_PATH * 2] = {};
  // The path is cut to the character count the call returns.
  DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, n);
}

}  // namespace

std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A result equal to the buffer size means the path was cut short; only a smaller count is
    // complete.
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: a longer buffer
  }
}

std::string ProgramName() {
  std::string p = ModulePath();
  // "C:\\x\\Saver.scr" gives "Saver"; ProgramFolder gives "C:\\x" with no trailing slash, or empty
  // text when there is no slash.
  size_t slash = p.find_last_of("\\/");
  std::string file = slash == std::string::npos ? p : p.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string ProgramFolder() {
  std::string p = ModulePath();
  size_t slash = p.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

}  // namespace pellow
