// frmLogin in this process under Wine, over a saver window loaded like
// start-up does: its controls, wrong and right passwords, the preview case,
// Annuler, the close box, Esc, the ten-second time-out, and the close
// requests a protected saver turns into the prompt.
#include "saver/saver_harness_win.h"
#include "setup/layout_testing_win.h"
#include "store/registry_win.h"

namespace pellow::testing {
namespace {

// Control ids of the prompt's password box and its message line; 100 is its label, and IDOK and
// IDCANCEL are its buttons.
constexpr int kIdPassword = 101;
constexpr int kIdMessage = 102;

// Plain settings with the password check switched on and the given stored password.
SettingsRecord Protected(const std::string& pass = "Secret9") {
  SettingsRecord s = PlainSettings();
  s.PassActif = true;
  s.PassMot = pass;
  return s;
}

class LoginTest : public SaverTest {
 protected:
  // The prompt opened by a key on the saver.
  HWND OpenByKey(HWND saver) {
    ::SendMessageW(saver, WM_KEYDOWN, 'A', 0);
    // The key is sent synchronously, but the prompt may open through posted work, so the queue is
    // pumped before the lookup.
    Pump();
    return LoginOf(saver);
  }
  // Sets the box text directly, without keystrokes, so no key handling runs while typing.
  static void Type(HWND login, const wchar_t* text) { ::SetWindowTextW(::GetDlgItem(login, kIdPassword), text); }
  static std::wstring Message(HWND login) { return GetText(::GetDlgItem(login, kIdMessage)); }
  // Sends the WM_COMMAND that a real button click sends, then pumps so that any window it closes
  // is actually gone.
  static void Click(HWND login, int id) {
    ::SendMessageW(login, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(login, id)));
    Pump();
  }
};

TEST_F(LoginTest, PromptHasItsControlsAndIsTopmost) {
  HWND saver = LoadFullScreen(Protected());
  ASSERT_NE(saver, nullptr);
  // The cursor count over the saver with no prompt; the prompt must raise it by exactly one.
  const int hidden = CursorCount();
  HWND login = OpenByKey(saver);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(GetText(login), L"Login");
  EXPECT_TRUE(::GetWindowLongW(login, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(::IsWindowVisible(login));
  EXPECT_EQ(GetText(::GetDlgItem(login, 100)), L"&Mot de passe:");
  EXPECT_EQ(GetText(::GetDlgItem(login, IDOK)), L"OK");
  EXPECT_EQ(GetText(::GetDlgItem(login, IDCANCEL)), L"Annuler");
  EXPECT_EQ(Message(login), L"");
  HWND box = ::GetDlgItem(login, kIdPassword);
  EXPECT_EQ(::SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0), L'*');
  EXPECT_TRUE(::GetWindowLongW(box, GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(::GetFocus(), box);
  EXPECT_FALSE(RightPasswordTaken());
  EXPECT_EQ(CursorCount(), hidden + 1) << "cursor shown while the prompt is open";
  EXPECT_TRUE(::IsWindow(saver)) << "the saver animates on behind it";
  // More input shows the same prompt, not a second one.
  ::SendMessageW(saver, WM_LBUTTONDOWN, 0, 0);
  Pump();
  EXPECT_EQ(LoginOf(saver), login);
  // The saver and the prompt, which shows that the click opened no second prompt.
  EXPECT_EQ(OpenForms(), 2);
}

// Expected places of the five controls in twips, checked at the window's own DPI and again after
// every simulated DPI change.
TEST_F(LoginTest, LaidOutForTheMonitorsDpiAndAgainOnEachChange) {
  // clang-format off
  const PlacedControl placed[] = {
      {"lblLabels", nullptr, {105, 165, 1260, 270}, kDialogFace, 8.25},
      {"txtPassword", nullptr, {1395, 120, 2325, 330}, kDialogFace, 8.25},
      {"Label1", nullptr, {105, 570, 3615, 300}, kDialogFace, 8.25},
      {"cmdOK", nullptr, {495, 1005, 1140, 390}, kDialogFace, 8.25},
      {"cmdCancel", nullptr, {2100, 1005, 1140, 390}, kDialogFace, 8.25},
  };
  // clang-format on
  HWND saver = LoadFullScreen(Protected());
  ASSERT_NE(saver, nullptr);
  HWND login = OpenByKey(saver);
  ASSERT_NE(login, nullptr);
  ExpectLayoutAt(login, static_cast<int>(::GetDpiForWindow(login)), placed);
  RECT client{};
  ::GetClientRect(login, &client);
  // The client area is 3855 x 1575 twips, converted at the window's current DPI.
  EXPECT_EQ(client.right, TwipsToPixels(3855, static_cast<int>(::GetDpiForWindow(login))));
  EXPECT_EQ(client.bottom, TwipsToPixels(1575, static_cast<int>(::GetDpiForWindow(login))));
  ExpectRelayoutOnEveryDpiChange(login, placed);
  EXPECT_TRUE(::GetWindowLongW(login, GWL_EXSTYLE) & WS_EX_TOPMOST) << "still above the saver";
  // Still the working prompt.
  Type(login, L"secret9");
  Click(login, IDOK);
  EXPECT_EQ(Message(login), L"Mot de passe invalide, réessayez!");
  Click(login, IDCANCEL);
  EXPECT_FALSE(::IsWindow(login));
  EXPECT_TRUE(::IsWindow(saver));
}

TEST_F(LoginTest, WrongPasswordsAreRefusedWithTheTextSelected) {
  HWND saver = LoadFullScreen(Protected());
  HWND login = OpenByKey(saver);
  ASSERT_NE(login, nullptr);
  // Wrong passwords: empty, other case, a prefix, padded with a space on either side, and one
  // character longer.
  const wchar_t* wrong[] = {L"", L"secret9", L"SECRET9", L"Secret", L"Secret9 ", L" Secret9", L"Secret99"};
  for (const wchar_t* w : wrong) {
    SCOPED_TRACE(Narrow(w));
    Type(login, w);
    Click(login, IDOK);
    ASSERT_TRUE(::IsWindow(login));
    EXPECT_EQ(Message(login), Widen("Mot de passe invalide, réessayez!"));
    HWND box = ::GetDlgItem(login, kIdPassword);
    // Sentinels that EM_GETSEL must overwrite; a message left unhandled would leave them at 99 and
    // fail.
    DWORD from = 99, to = 99;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    // The whole typed text is selected, so the next typing replaces it.
    EXPECT_EQ(to, static_cast<DWORD>(wcslen(w)));
    EXPECT_EQ(::GetFocus(), box);
    EXPECT_TRUE(::IsWindow(saver));
    EXPECT_FALSE(RightPasswordTaken());
  }
}

TEST_F(LoginTest, RightPasswordDisarmsAndEndsTheSaver) {
  // The stored password is ANSI text; the typed one is compared as ANSI too.
  HWND saver = LoadFullScreen(Protected(Utf8ToAnsi("Mot-é")));
  SetStartupGuard(true);
  HWND login = OpenByKey(saver);
  ASSERT_NE(login, nullptr);
  Type(login, L"Mot-é");
  Click(login, IDOK);
  EXPECT_TRUE(RightPasswordTaken());
  EXPECT_FALSE(::IsWindow(login));
  EXPECT_FALSE(::IsWindow(saver));
  EXPECT_EQ(OpenForms(), 0);
  // Success clears the start-up guard set above and writes "non" to Voir.
  EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, kRunOnceKey, kGuardValue), "");
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, kSettingsKey, "Voir"), "non");
  EXPECT_GE(CursorCount(), 0) << "the cursor shows once the saver is gone";
  // Ending the saver changed the cursor count, so the baseline is taken again here.
  cursor_before_ = CursorCount();
}

// Typed text that the code page cannot hold exactly matches nothing, not even
// the "?" an older version stored for it or the letter it resembles.
TEST_F(LoginTest, TextTheCodePageCannotHoldNeverMatches) {
  // Each case stores one text, types another and says whether the saver must end.
  struct Case {
    const char* stored;  // plain, UTF-8
    const char* typed;
    bool ends;
  };
  // clang-format off
  const Case cases[] = {
      {"??????", "пароль", false}, {"??????", "??????", true},
      {"Amot", "Āmot", false},     {"Amot", "Amot", true},
      {"x8", "x∞", false},         {"x8", "x8", true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
    // Each case starts from an empty registry, so no setting written by one case leaks into the
    // next.
    CleanRegistry();
    HWND saver = LoadFullScreen(Protected(Utf8ToAnsi(c.stored)));
    HWND login = OpenByKey(saver);
    ASSERT_NE(login, nullptr);
    Type(login, Widen(c.typed).c_str());
    Click(login, IDOK);
    EXPECT_EQ(::IsWindow(saver) == FALSE, c.ends);
    EXPECT_EQ(RightPasswordTaken(), c.ends);
    // Where the password failed, the prompt and saver are still up and are torn down by hand
    // before the next case.
    if (HWND l = LoginOf(saver)) ::DestroyWindow(l);
    UnloadSaverWindow(saver);
    Pump();
    cursor_before_ = CursorCount();
  }
}

// Reads and closes the message box the prompt shows after a right password.
std::wstring g_box_text;
// The number of message boxes found and closed by the timer below.
int g_boxes = 0;
// Keeps the text of the last non-empty Static child, which is where a message box shows its text.
BOOL CALLBACK BoxText(HWND c, LPARAM) {
  wchar_t k[32] = {};
  ::GetClassNameW(c, k, 32);
  if (std::wstring(k) == L"Static" && !GetText(c).empty()) g_box_text = GetText(c);
  return TRUE;
}

// Only a visible window of the standard dialog class counts; FALSE stops the enumeration after the
// first such box, so each tick closes at most one.
BOOL CALLBACK FindBox(HWND h, LPARAM) {
  wchar_t cls[32] = {};
  ::GetClassNameW(h, cls, 32);
  if (std::wstring(cls) != L"#32770" || !::IsWindowVisible(h)) return TRUE;
  ::EnumChildWindows(h, BoxText, 0);
  ++g_boxes;
  ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  return FALSE;
}

// A thread timer procedure: while Click waits inside the box's modal loop, that loop still
// dispatches WM_TIMER, so this runs and finds the box.
void CALLBACK CloseBox(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, 0); }

TEST_F(LoginTest, IntrusionIsReportedOnceAfterTheSaverHasGone) {
  // The last argument starts the saver with an intrusion already recorded, which the right
  // password must then report.
  HWND saver = LoadFullScreen(Protected(), true, {}, /*intrusion_seen=*/true);
  HWND login = OpenByKey(saver);
  ASSERT_NE(login, nullptr);
  Type(login, L"Secret9");
  g_box_text.clear();
  g_boxes = 0;
  const UINT_PTR t = ::SetTimer(nullptr, 0, 300, CloseBox);
  Click(login, IDOK);
  ::KillTimer(nullptr, t);
  EXPECT_EQ(g_boxes, 1);
  EXPECT_EQ(g_box_text, Widen("Une personne a tenté de violer le système"));
  EXPECT_FALSE(::IsWindow(saver));
  EXPECT_FALSE(::IsWindow(login));
  cursor_before_ = CursorCount();
}

TEST_F(LoginTest, NoIntrusionNoMessage) {
  HWND saver = LoadFullScreen(Protected());
  HWND login = OpenByKey(saver);
  Type(login, L"Secret9");
  g_boxes = 0;
  const UINT_PTR t = ::SetTimer(nullptr, 0, 300, CloseBox);
  Click(login, IDOK);
  // Keeps pumping after the click, so the 300 ms timer has a chance to find any box that did
  // appear.
  Pump(40);
  ::KillTimer(nullptr, t);
  EXPECT_EQ(g_boxes, 0);
  cursor_before_ = CursorCount();
}

TEST_F(LoginTest, InThePreviewTheRightPasswordClosesOnlyThePrompt) {
  HWND saver = LoadPreview(Protected());
  ASSERT_NE(saver, nullptr);
  const int cursor = CursorCount();
  ::SendMessageW(saver, WM_LBUTTONDOWN, 0, 0);
  Pump();
  HWND login = LoginOf(saver);
  ASSERT_NE(login, nullptr) << "a click on a protected preview opens the prompt";
  // Unlike the full-screen saver, opening a prompt over the preview does not change the cursor
  // count.
  EXPECT_EQ(CursorCount(), cursor) << "the preview leaves the cursor alone";
  Type(login, L"Secret9");
  Click(login, IDOK);
  EXPECT_TRUE(RightPasswordTaken());
  EXPECT_FALSE(::IsWindow(login));
  EXPECT_TRUE(::IsWindow(saver));
  EXPECT_EQ(LoginOf(saver), nullptr);
  EXPECT_EQ(CursorCount(), cursor);
}

// Every way of closing the prompt without the password leaves the saver running.
TEST_F(LoginTest, ClosingThePromptLeavesTheSaverRunning) {
  struct Way {
    const char* name;
    void (*close)(HWND login);
  };
  // clang-format off
  const Way ways[] = {
      {"Annuler", [](HWND l) { Click(l, IDCANCEL); }},
      {"close box", [](HWND l) { ::SendMessageW(l, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"WM_CLOSE", [](HWND l) { ::SendMessageW(l, WM_CLOSE, 0, 0); }},
      {"Esc", [](HWND l) {
         // Esc is posted, key down then key up (lParam 0xC0000000 sets the previous-state and
         // transition bits), so it reaches the box through the message loop rather than by a
         // direct call.
         HWND box = ::GetDlgItem(l, kIdPassword);
         ::PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
         ::PostMessageW(box, WM_KEYUP, VK_ESCAPE, 0xC0000000);
       }},
  };
  // clang-format on
  HWND saver = LoadFullScreen(Protected());
  // The count with the cursor hidden over the saver; each closed prompt must bring it back to
  // this.
  const int hidden = CursorCount();
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    HWND login = OpenByKey(saver);
    ASSERT_NE(login, nullptr);
    Type(login, L"Secret");
    w.close(login);
    Pump();
    EXPECT_FALSE(::IsWindow(login));
    EXPECT_EQ(LoginOf(saver), nullptr);
    EXPECT_FALSE(RightPasswordTaken());
    EXPECT_TRUE(::IsWindow(saver));
    EXPECT_EQ(CursorCount(), hidden) << "hidden again over the saver";
  }
  // The next input opens a fresh prompt.
  HWND again = OpenByKey(saver);
  ASSERT_NE(again, nullptr);
  // A fresh prompt shows no message and no leftover text from the last one.
  EXPECT_EQ(Message(again), L"");
  EXPECT_EQ(GetText(::GetDlgItem(again, kIdPassword)), L"");
}

TEST_F(LoginTest, CloseRequestsOnAProtectedSaverOpenThePrompt) {
  struct Req {
    const char* name;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  };
  // clang-format off
  const Req reqs[] = {
      {"WM_CLOSE", WM_CLOSE, 0, 0},
      {"system close", WM_SYSCOMMAND, SC_CLOSE, 0},
      {"Alt+F4", WM_SYSKEYDOWN, VK_F4, 0x20000000},
      {"Alt+Tab", WM_SYSKEYDOWN, VK_TAB, 0x20000000},
      {"Esc", WM_KEYDOWN, VK_ESCAPE, 0},
  };
  // clang-format on
  HWND saver = LoadFullScreen(Protected());
  for (const Req& r : reqs) {
    SCOPED_TRACE(r.name);
    ::SendMessageW(saver, r.msg, r.wp, r.lp);
    Pump();
    EXPECT_TRUE(::IsWindow(saver));
    HWND login = LoginOf(saver);
    ASSERT_NE(login, nullptr);
    ::SendMessageW(login, WM_CLOSE, 0, 0);
    Pump();
  }
}

TEST_F(LoginTest, AQualifyingMoveOpensThePromptAndForgetsThePosition) {
  ::SetCursorPos(300, 300);
  HWND saver = LoadFullScreen(Protected());
  auto move = [&](int x, int y) {
    ::SendMessageW(saver, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Pump(1);
  };
  // The first move only records the position and opens nothing.
  move(300, 300);
  EXPECT_EQ(LoginOf(saver), nullptr);
  move(320, 300);
  HWND login = LoginOf(saver);
  ASSERT_NE(login, nullptr);
  ::SendMessageW(login, WM_CLOSE, 0, 0);
  Pump();
  // Closing the prompt forgot the recorded position, so a move 80 pixels away counts only as a
  // first move.
  move(400, 300);  // a first move again: only recorded
  EXPECT_EQ(LoginOf(saver), nullptr);
  move(420, 300);
  EXPECT_NE(LoginOf(saver), nullptr);
  EXPECT_TRUE(::IsWindow(saver));
}

TEST_F(LoginTest, TimeOutClosesThePromptAndTypingDoesNotRestartIt) {
  HWND saver = LoadFullScreen(Protected());
  HWND login = OpenByKey(saver);
  ASSERT_NE(login, nullptr);
  // The open time, so that the remaining wait below is measured from the opening, not from the
  // typing.
  const DWORD opened = ::GetTickCount();
  // Typing at 7 s: were it to restart the timer, the prompt would stay until 17 s.
  ASSERT_FALSE(PumpUntil([&] { return !::IsWindow(login); }, 7000));
  Type(login, L"Sec");
  ::PostMessageW(::GetDlgItem(login, kIdPassword), WM_CHAR, L'r', 0);
  // Waits until 14 s after opening: this allows margin over a ten-second time-out, yet ends before
  // the 17 s that a restarted timer would reach.
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(login); }, 14000 - (::GetTickCount() - opened)));
  EXPECT_EQ(LoginOf(saver), nullptr);
  EXPECT_FALSE(RightPasswordTaken());
  EXPECT_TRUE(::IsWindow(saver));
}

TEST_F(LoginTest, ThePreviewGoingAwayTakesAnOpenPromptWithIt) {
  HWND saver = LoadPreview(Protected());
  ::SendMessageW(saver, WM_KEYDOWN, 'A', 0);
  Pump();
  HWND login = LoginOf(saver);
  ASSERT_NE(login, nullptr);
  ::DestroyWindow(host_);
  host_ = nullptr;
  // Teardown may go through posted messages, so the test waits up to 5 s for no form to remain.
  EXPECT_TRUE(PumpUntil([] { return OpenForms() == 0; }, 5000));
  EXPECT_FALSE(::IsWindow(login));
}

// The host stops its preview with a close request: the preview ends at once,
// password or not, with no prompt, and takes a prompt opened by a click along.
TEST_F(LoginTest, CloseRequestsEndAProtectedPreview) {
  struct Req {
    const char* name;
    UINT msg;
    WPARAM wp;
    // Whether a click opens the prompt before the close request is sent.
    bool prompt_open;
  };
  // clang-format off
  const Req reqs[] = {
      {"WM_CLOSE", WM_CLOSE, 0, false},
      {"system close", WM_SYSCOMMAND, SC_CLOSE, false},
      {"WM_CLOSE with the prompt open", WM_CLOSE, 0, true},
  };
  // clang-format on
  for (const Req& r : reqs) {
    SCOPED_TRACE(r.name);
    HWND saver = LoadPreview(Protected());
    ASSERT_NE(saver, nullptr);
    HWND login = nullptr;
    if (r.prompt_open) {
      ::SendMessageW(saver, WM_LBUTTONDOWN, 0, 0);
      Pump();
      login = LoginOf(saver);
      ASSERT_NE(login, nullptr);
    }
    ::SendMessageW(saver, r.msg, r.wp, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(saver));
    if (login) { EXPECT_FALSE(::IsWindow(login)); }
    EXPECT_FALSE(RightPasswordTaken());
    EXPECT_EQ(OpenForms(), 0);
    ::DestroyWindow(host_);
    host_ = nullptr;
  }
}

}  // namespace
}  // namespace pellow::testing
