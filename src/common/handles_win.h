// Owners for the Windows handles the program creates. One type per release
// rule, move-only, released exactly once.
#pragma once
#include <windows.h>
#include <utility>

namespace pellow {

// A handle with a release function; Traits gives the type, the empty value and
// how to release it.
template <typename Traits>
class Unique {
 public:
  using handle_type = typename Traits::type;
  Unique() = default;
  explicit Unique(handle_type h) : h_(h) {}
  ~Unique() { reset(); }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : h_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  handle_type get() const { return h_; }
  explicit operator bool() const { return h_ != handle_type{}; }
  handle_type release() { return std::exchange(h_, handle_type{}); }
  void reset(handle_type h = handle_type{}) {
    handle_type old = std::exchange(h_, h);
    if (old != handle_type{}) Traits::close(old);
  }
  // For a call that hands back a new handle through a pointer: releases what
  // is held and gives the address where the new one goes.
  handle_type* put() {
    reset();
    return &h_;
  }

 private:
  handle_type h_{};
};

struct DCTraits {
  using type = HDC;
  static void close(HDC h) { ::DeleteDC(h); }
};
template <typename T>
struct GdiTraits {
  using type = T;
  static void close(T h) { ::DeleteObject(h); }
};
struct KeyTraits {
  using type = HKEY;
  static void close(HKEY h) { ::RegCloseKey(h); }
};
struct HandleTraits {
  using type = HANDLE;
  static void close(HANDLE h) { ::CloseHandle(h); }
};
struct IconTraits {
  using type = HICON;
  static void close(HICON h) { ::DestroyIcon(h); }
};

struct PowerNotifyTraits {
  using type = HPOWERNOTIFY;
  static void close(HPOWERNOTIFY h) { ::UnregisterPowerSettingNotification(h); }
};

using UniqueDC = Unique<DCTraits>;  // CreateCompatibleDC → DeleteDC
using UniqueBitmap = Unique<GdiTraits<HBITMAP>>;
using UniqueBrush = Unique<GdiTraits<HBRUSH>>;
using UniqueFont = Unique<GdiTraits<HFONT>>;
using UniqueKey = Unique<KeyTraits>;        // RegOpenKeyEx / RegCreateKeyEx → RegCloseKey
using UniqueHandle = Unique<HandleTraits>;  // kernel objects (mutex, process)
using UniqueIcon = Unique<IconTraits>;
using UniquePowerNotify = Unique<PowerNotifyTraits>;  // RegisterPowerSettingNotification → Unregister…

// A DC obtained from a window (GetDC / GetWindowDC): given back with ReleaseDC.
class WindowDC {
 public:
  WindowDC() = default;
  WindowDC(HWND hwnd, HDC dc) : hwnd_(hwnd), dc_(dc) {}
  static WindowDC Client(HWND hwnd) { return WindowDC(hwnd, ::GetDC(hwnd)); }
  static WindowDC Whole(HWND hwnd) { return WindowDC(hwnd, ::GetWindowDC(hwnd)); }
  ~WindowDC() { reset(); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  WindowDC(WindowDC&& o) noexcept : hwnd_(o.hwnd_), dc_(std::exchange(o.dc_, nullptr)) {}
  WindowDC& operator=(WindowDC&& o) noexcept {
    if (this != &o) {
      reset();
      hwnd_ = o.hwnd_;
      dc_ = std::exchange(o.dc_, nullptr);
    }
    return *this;
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  void reset() {
    if (dc_) ::ReleaseDC(hwnd_, std::exchange(dc_, nullptr));
  }

 private:
  HWND hwnd_ = nullptr;
  HDC dc_ = nullptr;
};

// An object selected into a DC for a scope: the DC's previous object goes back
// in when this ends. The selected object itself is owned elsewhere.
class SelectGuard {
 public:
  SelectGuard() = default;
  SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
  ~SelectGuard() { reset(); }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  SelectGuard(SelectGuard&& o) noexcept : dc_(o.dc_), old_(std::exchange(o.old_, nullptr)) {}
  SelectGuard& operator=(SelectGuard&& o) noexcept {
    if (this != &o) {
      reset();
      dc_ = o.dc_;
      old_ = std::exchange(o.old_, nullptr);
    }
    return *this;
  }
  void reset() {
    if (old_) ::SelectObject(dc_, std::exchange(old_, nullptr));
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace pellow
