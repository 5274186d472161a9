// A password from end to end, in this process under Wine: typed twice into
// "Qui tu es toi ?" (stand-alone, no password yet), the bytes the store
// writes, the settings the saver loads, and the same text typed at "Login".
// What the dialog confirms must be exactly what the prompt accepts; what it
// cannot keep exactly it refuses.
#include <vector>

#include "common/text.h"
#include "password/password_dialog_win.h"
#include "saver/saver_harness_win.h"
#include "setup/dialog_testing_win.h"

namespace pellow::testing {
namespace {

constexpr char kChanged[] = "Le mot de passe a été changé avec succès.";
constexpr char kNotStorable[] = "ne peuvent pas être enregistrés";
constexpr char kReadsAsNone[] = "absence de mot de passe";
constexpr int kIdPromptBox = 101;

// The scrambled form worked out here for up to 15 characters: each code plus
// the key's, less 255 past 255; an empty text is stored as one blank.
std::string Scrambled(const std::string& plain) {
  static constexpr char kKey[] = "QWMHTXNDVLP3089";
  std::string s;
  for (size_t i = 0; i < plain.size(); ++i) {
    int c = static_cast<unsigned char>(plain[i]) + static_cast<unsigned char>(kKey[i]);
    if (c > 255) c -= 255;
    s += static_cast<char>(c);
  }
  return s.empty() ? std::string(" ") : s;
}

struct Row {
  std::string name;
  std::wstring typed;             // into both new boxes
  std::wstring held;              // what the boxes hold (they stop at 15)
  const char* refusal = nullptr;  // the dialog's message when it refuses
};

std::vector<Row> Rows() {
  auto row = [](std::string name, std::wstring typed, const char* refusal = nullptr) {
    return Row{std::move(name), typed, typed, refusal};
  };
  std::vector<Row> rows = {
      row("blank first", L" Secret"),
      row("blank last", L"Secret "),
      row("blanks both ends", L"  Mot de passe "),
      row("two blanks", L"  "),
      row("accents", Widen("Mot-é ÿ")),
      row("fifteen", L"abcdefghijklmno"),
      Row{"sixteen typed", L"abcdefghijklmnop", L"abcdefghijklmno"},
      row("I circumflex", Widen("Î"), kReadsAsNone),  // scrambles to one blank
      row("zero", L"0", kReadsAsNone),
      row("one blank", L" ", kReadsAsNone),
      row("Cyrillic", Widen("пароль"), kNotStorable),
      row("Cyrillic inside", Widen("motпароль"), kNotStorable),
      row("look-alike", Widen("Āmot"), kNotStorable),  // "A" by best fit
      row("infinity", Widen("x∞"), kNotStorable),
  };
  // Each code 1-255 of the code page at the first and the last position.
  for (int code = 1; code <= 255; ++code) {
    const std::wstring c = FromAnsi(std::string(1, static_cast<char>(code)));
    rows.push_back(row("code " + std::to_string(code), c + L"mot" + c));
  }
  return rows;
}

class PasswordChain : public SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    ASSERT_EQ(::GetACP(), 1252u) << "the table is written for the Western code page";
  }
  void TearDown() override {
    // A dialog left open saves as it closes; the registry is cleaned after.
    if (HWND h = PasswordDialogWindow()) ::DestroyWindow(h);
    PumpMessages();
    SaverTest::TearDown();
  }

  // Text put into a box as a user does, one character after the other (a "?"
  // opens the About box first): typed where a key gives the character, pasted
  // where none does (control characters).
  static void Enter(HWND box, const std::wstring& text) {
    ::SetFocus(box);
    for (wchar_t c : text) {
      if (c >= L' ' && c != 0x7F) {
        ::PostMessageW(box, WM_CHAR, c, 1);
      } else {
        const wchar_t one[2] = {c, L'\0'};
        ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(one));
      }
      PumpMessages();
    }
  }

  // Types at the prompt and presses OK; whether the saver ended.
  static bool TryAtPrompt(HWND saver, const std::wstring& text) {
    if (!LoginOf(saver)) ::SendMessageW(saver, WM_KEYDOWN, 'A', 0);
    PumpMessages();
    HWND login = LoginOf(saver);
    if (!login) return false;
    ::SetWindowTextW(::GetDlgItem(login, kIdPromptBox), text.c_str());
    ::SendMessageW(login, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    PumpMessages();
    return !::IsWindow(saver);
  }

  void Run(const Row& r) {
    SCOPED_TRACE(r.name);
    CleanRegistry();
    Store("PassActif", "TRUE");
    Store("SpriteCount", "1");
    Store("Blank", "TRUE");
    HWND form = ShowPasswordDialog();
    PumpMessages();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(PasswordDialogWindow(), form);
    ASSERT_FALSE(IsEnabled(Control(form, "Saisie(0)"))) << "no password yet";
    HWND box1 = Control(form, "Saisie(1)");
    HWND box2 = Control(form, "Saisie(2)");
    std::vector<SeenBox> seen;
    {
      ModalWatcher watcher;  // also closes the About box a "?" opens
      Enter(box1, r.typed);
      Enter(box2, r.typed);
      ASSERT_EQ(GetText(box1), r.held);
      ASSERT_EQ(GetText(box2), r.held);
      Click(Control(form, "Bouton(0)"));
      seen = watcher.seen();
    }
    ASSERT_FALSE(seen.empty());
    const std::string said = seen.back().texts;

    if (r.refusal) {
      EXPECT_NE(said.find(r.refusal), std::string::npos) << said;
      EXPECT_EQ(said.find(kChanged), std::string::npos) << said;
      EXPECT_TRUE(seen.back().owner_visible) << "refused with the dialog in view";
      EXPECT_TRUE(::IsWindowVisible(form));
      ASSERT_NE(PasswordDialogRecord(form), nullptr);
      EXPECT_EQ(PasswordDialogRecord(form)->PassMot, "") << "the record it edits";
      EXPECT_EQ(StoredValueCount(), 3u) << "nothing stored";
      Click(Control(form, "Bouton(1)"));  // Annuler: every setting saved, no password
      EXPECT_FALSE(::IsWindow(form));
      EXPECT_EQ(Stored("PassMot").value_or("<missing>"), " ");
      return;
    }

    EXPECT_NE(said.find(kChanged), std::string::npos) << said;
    EXPECT_FALSE(::IsWindow(form));
    const std::optional<std::string> ansi = ToAnsiExact(r.held);
    ASSERT_TRUE(ansi.has_value());
    EXPECT_EQ(Stored("PassMot").value_or("<missing>"), Scrambled(*ansi)) << "the bytes stored";

    // The saver as a full-screen start loads it: the settings come from the store.
    HWND saver = LoadStoredFullScreen(false);
    PumpMessages();
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(State(saver).settings.PassMot, *ansi) << "as loaded";
    EXPECT_TRUE(State(saver).settings.PassActif);
    const std::wstring trimmed = Widen(TrimBlanks(Narrow(r.held)));
    if (trimmed != r.held) { EXPECT_FALSE(TryAtPrompt(saver, trimmed)) << "the blanks belong to the password"; }
    EXPECT_TRUE(TryAtPrompt(saver, r.held)) << "the prompt accepts exactly what was confirmed";
    if (HWND l = LoginOf(saver)) ::DestroyWindow(l);
    UnloadSaverWindow(saver);
    PumpMessages();
    cursor_before_ = CursorCount();  // shown again once the saver has gone
  }
};

TEST_F(PasswordChain, WhatIsConfirmedIsWhatUnlocks) {
  for (const Row& r : Rows()) {
    Run(r);
    if (HasFatalFailure()) return;
  }
}

// The conversion the password boxes go through: nothing instead of "?" or a
// look-alike; every code of the page exactly.
TEST(PasswordText, OnlyExactConversionsGiveText) {
  ASSERT_EQ(::GetACP(), 1252u);
  struct Case {
    const char* utf8;
    std::optional<std::string> exact;
  };
  // clang-format off
  const Case cases[] = {
      {"", std::string()},
      {"Secret", std::string("Secret")},
      {" é ÿ€ ", std::string(" \xE9 \xFF\x80 ")},
      {"пароль", std::nullopt},
      {"aп", std::nullopt},
      {"Ā", std::nullopt},
      {"∞", std::nullopt},
      {"?", std::string("?")},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ToAnsiExact(Widen(c.utf8)), c.exact) << c.utf8;
  for (int code = 1; code <= 255; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(ToAnsiExact(FromAnsi(one)), one) << code;
  }
}

}  // namespace
}  // namespace pellow::testing
