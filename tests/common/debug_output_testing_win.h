// What the program tells the debugger (OutputDebugStringA/W), caught
// in-process: both raise a first-chance exception carrying the text, which a
// vectored handler sees before anyone else, on Windows and on Wine alike.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "common/text_win.h"

namespace pellow::testing {

// Collects every debug message of this thread while it lives. One at a time.
class DebugOutputCatcher {
 public:
  DebugOutputCatcher() : handler_(::AddVectoredExceptionHandler(1, &Catch)) { Active() = this; }
  ~DebugOutputCatcher() {
    Active() = nullptr;
    if (handler_) ::RemoveVectoredExceptionHandler(handler_);
  }
  DebugOutputCatcher(const DebugOutputCatcher&) = delete;
  DebugOutputCatcher& operator=(const DebugOutputCatcher&) = delete;

  bool installed() const { return handler_ != nullptr; }
  const std::vector<std::string>& seen() const { return seen_; }
  // Whether some message holds `part` (UTF-8 for the wide ones).
  bool Saw(const std::string& part) const {
    for (const std::string& m : seen_)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  std::string Describe() const {
    std::string all;
    for (const std::string& m : seen_) all += "[" + m + "]";
    return all.empty() ? "(nothing)" : all;
  }

 private:
  static constexpr DWORD kPrintAnsi = 0x40010006;  // DBG_PRINTEXCEPTION_C
  static constexpr DWORD kPrintWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

  // The handler has no context of its own: the catcher of this thread.
  static DebugOutputCatcher*& Active() {
    thread_local DebugOutputCatcher* active = nullptr;
    return active;
  }

  static LONG CALLBACK Catch(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    DebugOutputCatcher* self = Active();
    if (!self || r->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
    if (r->ExceptionCode == kPrintAnsi) {
      // The A form also follows a W one the system turned into ANSI: keep one.
      std::string text(reinterpret_cast<const char*>(r->ExceptionInformation[1]));
      std::string utf8 = Narrow(FromAnsi(text));
      if (self->seen_.empty() || self->seen_.back() != utf8) self->seen_.push_back(std::move(utf8));
    } else if (r->ExceptionCode == kPrintWide) {
      self->seen_.push_back(Narrow(reinterpret_cast<const wchar_t*>(r->ExceptionInformation[1])));
    }
    return EXCEPTION_CONTINUE_SEARCH;  // the system goes on as if nobody looked
  }

  void* handler_;
  std::vector<std::string> seen_;
};

}  // namespace pellow::testing
