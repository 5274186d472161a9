// The message loop that drives the forms: it ends as soon as the last form is
// gone, whatever closed it and whatever ran after it went, and it runs the
// waits on kernel objects between messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "common/forms_win.h"
#include "common/debug_output_testing_win.h"
#include "common/handles_win.h"

namespace pellow {
namespace {

constexpr wchar_t kFormClass[] = L"PellowLoopTestForm";
constexpr wchar_t kBoxTitle[] = L"Pellow loop test";
// Sent or posted to the test form: it destroys itself and, with wParam 1, then
// shows a message box, the way the exit prompt reports an intrusion after the
// saver and the prompt have gone.
constexpr UINT kCloseYourself = WM_APP + 1;

BOOL CALLBACK FindBox(HWND hwnd, LPARAM found) {
  wchar_t title[64] = {};
  ::GetWindowTextW(hwnd, title, 64);
  if (lstrcmpW(title, kBoxTitle) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

// A thread timer: presses OK on this thread's message box once it is open.
void CALLBACK PressOk(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  ::KillTimer(nullptr, id);
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

LRESULT CALLBACK TestFormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kCloseYourself:
      ::DestroyWindow(hwnd);
      if (wp) {
        ::SetTimer(nullptr, 0, 200, PressOk);
        ::MessageBoxW(nullptr, L"The last form is gone", kBoxTitle, MB_OK);
      }
      return 0;
    case WM_NCDESTROY: UnregisterForm(hwnd); break;
    default: break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterTestFormClass() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = TestFormProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kFormClass;
  ::RegisterClassW(&wc);  // already there after the first test
}

// One thread with one form and the program's message loop.
struct LoopThread {
  UniqueHandle ready{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HWND form = nullptr;
  int result = -1;

  static DWORD WINAPI Run(void* p) {
    auto* self = static_cast<LoopThread*>(p);
    self->form = ::CreateWindowExW(0, kFormClass, L"form", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    if (self->form) RegisterForm(self->form);
    ::SetEvent(self->ready.get());
    if (self->form) self->result = RunMessageLoop();
    return 0;
  }
};

TEST(MessageLoop, EndsWhenTheLastFormGoesWhateverClosedIt) {
  RegisterTestFormClass();

  struct Case {
    const char* name;
    bool sent;      // the close request comes in a message sent from another thread
    bool then_box;  // a message box follows while no form is left
  };
  // clang-format off
  const Case cases[] = {
      {"sent from another thread, then a message box", true, true},
      {"sent from another thread", true, false},
      {"posted, then a message box", false, true},
      {"posted", false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopThread loop;
    DWORD tid = 0;
    UniqueHandle thread(::CreateThread(nullptr, 0, &LoopThread::Run, &loop, 0, &tid));
    ASSERT_TRUE(thread);
    ASSERT_EQ(::WaitForSingleObject(loop.ready.get(), 5000), WAIT_OBJECT_0);
    ASSERT_NE(loop.form, nullptr);
    if (c.sent) {
      ::SendMessageW(loop.form, kCloseYourself, c.then_box, 0);
    } else {
      ::PostMessageW(loop.form, kCloseYourself, c.then_box, 0);
    }
    const DWORD waited = ::WaitForSingleObject(thread.get(), 5000);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the loop went on with no form left";
    if (waited != WAIT_OBJECT_0) {
      ::PostThreadMessageW(tid, WM_QUIT, 0, 0);
      ::WaitForSingleObject(thread.get(), 5000);
    }
    EXPECT_EQ(loop.result, 0);
    EXPECT_EQ(OpenForms(), 0);
  }
}

// The loop runs a wait each time its object is signalled, between messages;
// a wait may end itself, and once ended it runs no more.
TEST(MessageLoop, RunsTheWaitOfEachSignalledObject) {
  RegisterTestFormClass();
  HWND form = ::CreateWindowExW(0, kFormClass, L"form", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(form, nullptr);
  RegisterForm(form);

  // A periodic timer: the third run ends its own wait and closes the form.
  UniqueHandle timer(::CreateWaitableTimerW(nullptr, FALSE, nullptr));
  ASSERT_TRUE(timer);
  LARGE_INTEGER due{};
  due.QuadPart = -10 * 10000LL;
  ASSERT_TRUE(::SetWaitableTimer(timer.get(), &due, 10, nullptr, nullptr, FALSE));
  int runs = 0;
  LoopWait wait;
  wait = LoopWait(timer.get(), [&] {
    if (++runs < 3) return;
    wait.Reset();
    ::PostMessageW(form, kCloseYourself, 0, 0);
  });
  ASSERT_TRUE(wait);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(wait);

  // PumpMessages runs what is signalled when it is called, nothing else.
  UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  int fired = 0;
  LoopWait on_event(event.get(), [&] { ++fired; });
  PumpMessages();
  EXPECT_EQ(fired, 0);
  ::SetEvent(event.get());
  PumpMessages();
  EXPECT_EQ(fired, 1);
  on_event.Reset();
  PumpMessages();
  EXPECT_EQ(fired, 1) << "an ended wait ran";
}

// A form whose window refuses to be made (-1 from WM_CREATE, after counting
// itself as open): no window, the form object deleted exactly once, no form
// left counting, and the failure told.
class RefusingForm : public FormBase {
 public:
  explicit RefusingForm(int* deleted) : deleted_(deleted) {}
  ~RefusingForm() { ++*deleted_; }
  static FormClass Class() { return {.name = L"PellowRefusingForm"}; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE) {
      RegisterForm(hwnd());
      return -1;
    }
    return ::DefWindowProcW(hwnd(), msg, wp, lp);
  }

 private:
  int* deleted_;
};

TEST(Forms, AFormWhoseWindowCannotBeMadeIsDeletedOnce) {
  int deleted = 0;
  testing::DebugOutputCatcher debug;
  ASSERT_TRUE(debug.installed());
  HWND made = CreateForm(std::make_unique<RefusingForm>(&deleted), FormPlacement{.style = WS_POPUP}, L"refused");
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(OpenForms(), 0);
  EXPECT_TRUE(debug.Saw("cannot create a window of class PellowRefusingForm")) << debug.Describe();
}

}  // namespace
}  // namespace pellow
