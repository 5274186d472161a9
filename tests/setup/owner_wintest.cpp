// "/c:HWND" and "/a HWND" in-process: the dialog belongs to the window the
// command line names (the system then keeps it in front of that window; Wine 8
// does not restack owned windows when their owner comes to the top, so that
// part is not checked here) and is centred on it.
#include <gtest/gtest.h>

#include <string>

#include "common/forms_win.h"
#include "common/handles_win.h"
#include "password/password_dialog_win.h"
#include "setup/settings_dialog_win.h"
#include "setup/dialog_testing_win.h"
#include "app/startup_win.h"

namespace pellow {
namespace {

constexpr wchar_t kSetupCaption[] = L"Propriétés";
constexpr wchar_t kPassFormCaption[] = L"Qui tu es toi ?";

struct WindowTraits {
  using type = HWND;
  static void close(HWND h) { ::DestroyWindow(h); }
};
using UniqueWindow = Unique<WindowTraits>;

class DialogOwner : public ::testing::Test {
 protected:
  void SetUp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Talvin"); }
  void TearDown() override {
    PumpMessages();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Talvin");
  }
};

TEST_F(DialogOwner, TheWindowOnTheCommandLineOwnsTheDialog) {
  UniqueWindow host(::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 150, 500, 400,
                                      nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(host);
  const auto low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host.get()));
  // The same window under a handle past 2147483647 (Wine reads a handle whose
  // upper half is all ones by its lower half).
  const uint32_t high = (low & 0xFFFFu) | 0xFFFF0000u;
  ASSERT_TRUE(::IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(high))));
  const struct {
    std::string args;
    const wchar_t* caption;
  } cases[] = {
      {"/c:" + std::to_string(low), kSetupCaption},
      {"/c:" + std::to_string(high), kSetupCaption},
      {"/a " + std::to_string(high), kPassFormCaption},
  };
  for (const auto& c : cases) {
    StartUp(c.args);
    HWND dialog = testing::ThreadWindowTitled(c.caption);
    ASSERT_TRUE(dialog) << c.args;
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), host.get()) << c.args;
    RECT d{}, h{};
    ::GetWindowRect(dialog, &d);
    ::GetWindowRect(host.get(), &h);
    EXPECT_NEAR((d.left + d.right) / 2, (h.left + h.right) / 2, 1) << c.args;
    EXPECT_NEAR((d.top + d.bottom) / 2, (h.top + h.bottom) / 2, 1) << c.args;
    ::DestroyWindow(dialog);
    PumpMessages();
  }
}

TEST_F(DialogOwner, ADialogCentredOnASmallOwnerInACornerStaysInTheWorkArea) {
  UniqueWindow host(::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr,
                                      nullptr, nullptr));
  ASSERT_TRUE(host);
  StartUp("/c:" + std::to_string(reinterpret_cast<uintptr_t>(host.get())));
  HWND dialog = testing::ThreadWindowTitled(kSetupCaption);
  ASSERT_TRUE(dialog);
  RECT d{}, work{};
  ::GetWindowRect(dialog, &d);
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(d.left, work.left);
  EXPECT_EQ(d.top, work.top);
  ::DestroyWindow(dialog);
}

TEST_F(DialogOwner, ANumberThatIsNoWindowOwnsNothing) {
  for (const char* args : {"/c", "/c:123456789", "/c:4294967295"}) {
    StartUp(args);
    HWND dialog = testing::ThreadWindowTitled(kSetupCaption);
    ASSERT_TRUE(dialog) << args;
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), nullptr) << args;
    ::DestroyWindow(dialog);
    PumpMessages();
  }
}

}  // namespace
}  // namespace pellow
