/*
 * Converts text between UTF-8, wide and ANSI by calling the Windows conversion functions twice:
 * once to measure, once to fill. Window text and message boxes go through the wide forms.
 * ToAnsiExact also refuses a whole string whose characters the code page cannot hold exactly.
 */
#include "common/text_win.h"

namespace pellow {
namespace {

std::wstring ToWide(UINT cp, std::string_view s) {
  if (s.empty()) return {};
  // With no buffer the call returns the count needed, so the second call fills a string of exactly
  // that size.
  int n = ::MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string FromWide(UINT cp, std::wstring_view w) {
  if (w.empty()) return {};
  int n = ::WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace

std::optional<std::string> ToAnsiExact(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int len = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  // Without best-fit mapping, a character with no exact match becomes the default character, which
  // sets lossy.
  int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), len, nullptr, 0, nullptr, &lossy);
  if (n <= 0 || lossy) return std::nullopt;
  std::string s(static_cast<size_t>(n), '\0');
  n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), len, s.data(), n, nullptr, &lossy);
  // The filling call must write as many bytes as the measuring call counted.
  if (n != static_cast<int>(s.size()) || lossy) return std::nullopt;
  return s;
}

std::wstring Widen(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }
std::string Narrow(std::wstring_view wide) { return FromWide(CP_UTF8, wide); }
std::string ToAnsi(std::wstring_view wide) { return FromWide(CP_ACP, wide); }
std::wstring FromAnsi(std::string_view ansi) { return ToWide(CP_ACP, ansi); }
std::string Utf8ToAnsi(std::string_view utf8) { return ToAnsi(Widen(utf8)); }

std::wstring GetText(HWND hwnd) {
  int n = ::GetWindowTextLengthW(hwnd);
  // One more for the terminating null GetWindowTextW writes; the string is cut back to the count
  // it returns.
  std::wstring w(static_cast<size_t>(n) + 1, L'\0');
  n = ::GetWindowTextW(hwnd, w.data(), n + 1);
  w.resize(static_cast<size_t>(n > 0 ? n : 0));
  return w;
}

void SetText(HWND hwnd, std::string_view utf8) { ::SetWindowTextW(hwnd, Widen(utf8).c_str()); }

void ShowMessage(HWND owner, std::string_view utf8) {
  ::MessageBoxW(owner, Widen(utf8).c_str(), Widen(kAppTitle).c_str(), MB_OK);
}

}  // namespace pellow
