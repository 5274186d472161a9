// Driving the program's dialogs in-process the way a user does: clicks,
// keystrokes and drags become the messages Windows would send, and modal
// boxes (message boxes, the About box) are watched and closed from a timer.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_table_win.h"
#include "common/forms_win.h"
#include "common/text_win.h"
#include "common/registry_testing_win.h"
#include "store/settings.h"

namespace pellow::testing {

// ---- registry -------------------------------------------------------------

// Number of values under the settings key (0 when the key is missing).
inline DWORD StoredValueCount() {
  UniqueKey k;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, k.put()) != ERROR_SUCCESS) return 0;
  DWORD values = 0;
  ::RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
  return values;
}

// Stores ANSI bytes as REG_SZ.
inline void Store(const char* name, const std::string& bytes) {
  UniqueKey k;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.put(), nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExA(k.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.c_str()),
                   static_cast<DWORD>(bytes.size() + 1));
}

// ---- windows ---------------------------------------------------------------

struct TitleSearch {
  const wchar_t* caption;
  HWND found;
};
inline BOOL CALLBACK MatchTitle(HWND h, LPARAM p) {
  auto* s = reinterpret_cast<TitleSearch*>(p);
  wchar_t text[128] = {};
  ::GetWindowTextW(h, text, 128);
  if (std::wstring_view(text) != s->caption) return TRUE;
  s->found = h;
  return FALSE;
}

// The top-level window of this thread with this caption (null when none), for
// a dialog opened by code the test does not call directly.
inline HWND ThreadWindowTitled(const wchar_t* caption) {
  TitleSearch search{caption, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// ---- controls --------------------------------------------------------------

inline HWND Control(HWND form, std::string_view name) {
  HWND h = ControlNamed(form, name);
  EXPECT_NE(h, nullptr) << "no control " << name;
  return h;
}

// The DPI the system gives the window (that of the monitor it is on).
inline int DpiOf(HWND window) { return static_cast<int>(::GetDpiForWindow(window)); }

inline bool IsChecked(HWND h) { return ::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }
inline bool IsEnabled(HWND h) { return ::IsWindowEnabled(h) != FALSE; }
inline std::string TextOf(HWND h) { return Narrow(GetText(h)); }

// A mouse click on a button or check box, then what it posted.
inline void Click(HWND h) {
  ::SendMessageW(h, BM_CLICK, 0, 0);
  PumpMessages();
}

// Keys posted to a control and run through the program's own message
// handling (key preview, dialog keys), as if typed while it has the focus.
inline void PressKey(HWND h, UINT vk) {
  ::SetFocus(h);
  ::PostMessageW(h, WM_KEYDOWN, vk, 1);
  ::PostMessageW(h, WM_KEYUP, vk, 0xC0000001);
  PumpMessages();
}

inline void TypeChars(HWND h, std::wstring_view text) {
  EXPECT_TRUE(::IsWindowEnabled(h)) << "nobody can type into a disabled box";
  ::SetFocus(h);
  for (wchar_t c : text) ::PostMessageW(h, WM_CHAR, c, 1);
  PumpMessages();
}

// Selects the whole text of an edit box and types over it.
inline void TypeOver(HWND edit, std::string_view utf8) {
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
  if (utf8.empty()) {
    ::SetFocus(edit);
    ::PostMessageW(edit, WM_CHAR, VK_BACK, 1);
    PumpMessages();
    return;
  }
  TypeChars(edit, Widen(utf8));
}

// ---- modal boxes -----------------------------------------------------------

struct SeenBox {
  HWND owner;
  bool owner_visible;  // when the box was found
  std::string title;
  std::string texts;  // the texts of its controls, one per line
};

// While alive, every dialog box (class #32770) that opens on this thread is
// recorded and closed with OK. It works from a thread timer, which the modal
// loop of the box itself dispatches.
class ModalWatcher {
 public:
  ModalWatcher() {
    Current() = this;
    timer_ = ::SetTimer(nullptr, 0, 40, &ModalWatcher::Tick);
  }
  ~ModalWatcher() {
    ::KillTimer(nullptr, timer_);
    Current() = nullptr;
  }
  ModalWatcher(const ModalWatcher&) = delete;
  ModalWatcher& operator=(const ModalWatcher&) = delete;

  const std::vector<SeenBox>& seen() const { return seen_; }
  // Each box's title and texts.
  std::string Describe() const {
    std::string s;
    for (const SeenBox& b : seen_) s += "[" + b.title + "] " + b.texts + "\n";
    return s;
  }

 private:
  static ModalWatcher*& Current() {
    static ModalWatcher* current = nullptr;
    return current;
  }
  static BOOL CALLBACK CollectText(HWND h, LPARAM lp) {
    std::string t = Narrow(GetText(h));
    if (!t.empty()) *reinterpret_cast<std::string*>(lp) += t + "\n";
    return TRUE;
  }
  static BOOL CALLBACK Visit(HWND h, LPARAM) {
    wchar_t cls[64] = {};
    ::GetClassNameW(h, cls, 64);
    ModalWatcher* self = Current();
    if (!self || std::wstring_view(cls) != L"#32770" || !::IsWindowVisible(h)) return TRUE;
    for (HWND done : self->closed_)
      if (done == h) return TRUE;
    HWND owner = ::GetWindow(h, GW_OWNER);
    SeenBox box{owner, owner && ::IsWindowVisible(owner), Narrow(GetText(h)), {}};
    ::EnumChildWindows(h, CollectText, reinterpret_cast<LPARAM>(&box.texts));
    self->seen_.push_back(box);
    self->closed_.push_back(h);
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), Visit, 0); }

  UINT_PTR timer_ = 0;
  std::vector<SeenBox> seen_;
  std::vector<HWND> closed_;
};

}  // namespace pellow::testing
