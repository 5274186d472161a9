// Owners for COM: an interface reference released once, and the thread's COM
// library, initialised for a scope.
#pragma once
#include <objbase.h>
#include <windows.h>

#include <utility>

namespace pellow {

// One reference to a COM interface: Release()d once, when this ends.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() { reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComRef& operator=(ComRef&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  // For a call that hands back a new reference through a pointer.
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

 private:
  T* p_ = nullptr;
};

// CoInitializeEx for the calling thread (single-threaded apartment) for the
// life of this object; CoUninitialize only when this call initialised it.
class ComScope {
 public:
  ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  // COM is usable on this thread (initialised here or before, in any model).
  bool ok() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT hr_;
};

// A string CoTaskMemAlloc'ed by a COM call, freed once.
class ComString {
 public:
  ComString() = default;
  ~ComString() { ::CoTaskMemFree(p_); }
  ComString(const ComString&) = delete;
  ComString& operator=(const ComString&) = delete;
  const wchar_t* get() const { return p_; }
  LPWSTR* put() {
    ::CoTaskMemFree(std::exchange(p_, nullptr));
    return &p_;
  }

 private:
  LPWSTR p_ = nullptr;
};

}  // namespace pellow
