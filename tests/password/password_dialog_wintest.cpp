// PassForm on Wine: the real dialog, stand-alone ("/a") and opened from the
// settings dialog, driven by typed characters and clicks; message boxes are
// read and closed by a watcher.
#include <gtest/gtest.h>

#include "store/encoding.h"
#include "password/password_dialog_win.h"
#include "common/about_box_win.h"
#include "setup/dialog_testing_win.h"
#include "setup/layout_testing_win.h"
#include "setup/settings_dialog_win.h"
#include "store/settings_store_win.h"

namespace pellow {
namespace {

using namespace pellow::testing;

constexpr char kChanged[] = "Le mot de passe a été changé avec succès.";
constexpr char kMismatch[] = "Mauvais mot de passe";
constexpr char kUnlocked[] = "Vous pouvez changer le mot de passe !";
constexpr char kLocked[] = "Saisissez votre ancien mot de passe !";
// Compared with StoredValueCount after the dialog closes: a full save gives this count, while 1
// (StorePassword alone) or 3 (the FromSettingsDialog fixture) means only the values the test wrote
// itself are there.
constexpr size_t kEveryValue = 12;  // what SaveSettings writes

// Each test starts and ends with the program key deleted, so any stored value a test sees was
// written by the test or by the dialog.
class PasswordDialog : public ::testing::Test {
 protected:
  // StoredValueCount is therefore 0 at the start of every test, as the first test checks before
  // typing anything.
  void SetUp() override { DeleteProgramKey(); }
  void TearDown() override {
    // A stand-alone dialog left open saves as it closes: the key goes after.
    if (HWND h = PasswordDialogWindow()) ::DestroyWindow(h);
    if (::IsWindow(setup_)) ::DestroyWindow(setup_);
    PumpMessages();
    DeleteProgramKey();
  }
  // As "/a" opens it.
  HWND OpenStandAlone() {
    // EXPECT rather than ASSERT because the helper returns a value; a null form is reported and
    // the test goes on with failures.
    HWND form = ShowPasswordDialog();
    PumpMessages();
    EXPECT_NE(form, nullptr);
    EXPECT_EQ(PasswordDialogWindow(), form);
    return form;
  }
  // The settings the open password dialog works on.
  const SettingsRecord& Record() { return RecordOf(PasswordDialogRecord(PasswordDialogWindow())); }
  // With no dialog open this returns a static default record, so the reference stays valid; the
  // EXPECT reports the failure and later comparisons run against default values.
  static const SettingsRecord& RecordOf(const SettingsRecord* r) {
    static const SettingsRecord none;
    EXPECT_NE(r, nullptr) << "no dialog open";
    return r ? *r : none;
  }
  // Stays null in stand-alone tests; TearDown checks it with IsWindow before destroying it.
  HWND setup_ = nullptr;  // the settings dialog, when one was opened
  // Looks the control up in whichever password dialog is open at the time of the call, so it also
  // finds the controls of a dialog that was closed and opened again.
  HWND C(std::string_view name) { return Control(PasswordDialogWindow(), name); }
  HWND Saisie(int i) { return C("Saisie(" + std::to_string(i) + ")"); }
  // Appends typed characters to a box.
  void Append(HWND box, std::string_view utf8) {
    // The caret goes to the end first so the typed characters are added after the text rather than
    // replacing a selection: "Secret" plus "x" gives "Secretx".
    const int end = ::GetWindowTextLengthW(box);
    ::SendMessageW(box, EM_SETSEL, end, end);
    TypeChars(box, Widen(utf8));
  }
  // Whether the new password can be typed: Saisie(1), Saisie(2) and OK together.
  bool NewPasswordOpen() {
    // Saisie(1) is the reference; Saisie(2) and OK must agree with it, and a disagreement fails
    // the test while Saisie(1)'s state is still returned.
    const bool one = IsEnabled(Saisie(1));
    EXPECT_EQ(IsEnabled(Saisie(2)), one);
    EXPECT_EQ(IsEnabled(C("Bouton(0)")), one);
    return one;
  }
  // The background brush the dialog gives a box when it paints.
  HBRUSH BoxBrush(HWND box) {
    WindowDC dc = WindowDC::Client(box);
    // A disabled edit control paints with WM_CTLCOLORSTATIC and an enabled one with
    // WM_CTLCOLOREDIT, so the same message is sent straight to the dialog with a real DC of the
    // box, and its reply is the brush.
    const UINT msg = IsEnabled(box) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    return reinterpret_cast<HBRUSH>(
        ::SendMessageW(PasswordDialogWindow(), msg, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(box)));
  }
  // Stores the encoded bytes, so the dialog reads the password back through its own decoding as it
  // would at start-up.
  void StorePassword(const std::string& plain) { Store("PassMot", EncodePassword(plain)); }
};

// With an empty key there is no old password: Saisie(0) is disabled and grey, the new boxes are
// open, and OK saves every setting, including values that were never stored, before the program
// ends.
TEST_F(PasswordDialog, StandAloneWithoutPasswordStoresTheNewOneAndSavesAll) {
  HWND form = OpenStandAlone();
  EXPECT_EQ(TextOf(form), "Qui tu es toi ?");
  EXPECT_TRUE(::IsWindowVisible(form));
  EXPECT_FALSE(IsEnabled(Saisie(0)));
  EXPECT_EQ(BoxBrush(Saisie(0)), ::GetSysColorBrush(COLOR_INACTIVECAPTION)) << "grey";
  EXPECT_TRUE(NewPasswordOpen());
  EXPECT_EQ(TextOf(C("Info")), "");
  EXPECT_EQ(StoredValueCount(), 0u);

  TypeChars(Saisie(1), L"Secret1");
  TypeChars(Saisie(2), L"Secret1");
  {
    ModalWatcher watcher;
    Click(C("Bouton(0)"));
    // Exactly one message box, the confirmation; a second box would mean an unexpected error or
    // refusal.
    ASSERT_EQ(watcher.seen().size(), 1u) << watcher.Describe();
    EXPECT_EQ(watcher.seen()[0].title, kAppTitle);
    EXPECT_NE(watcher.seen()[0].texts.find(kChanged), std::string::npos) << watcher.Describe();
    EXPECT_FALSE(watcher.seen()[0].owner_visible) << "the dialog hides before the message";
  }
  EXPECT_FALSE(::IsWindow(form));
  EXPECT_EQ(OpenForms(), 0) << "the program ends";
  EXPECT_EQ(StoredValueCount(), kEveryValue);
  EXPECT_EQ(Stored("PassMot").value_or(""), EncodePassword("Secret1"));
  EXPECT_EQ(Stored("SpriteCount").value_or(""), "8");
  EXPECT_EQ(Stored("PassActif").value_or(""), "FALSE") << "PassActif is not this dialog's business";
}

// A stored "0" reads as no password, so Saisie(0) stays disabled, and OK with both new boxes empty
// confirms an empty password.
TEST_F(PasswordDialog, BothNewBoxesEmptyGiveAnEmptyPassword) {
  StorePassword("0");  // counts as none
  HWND form = OpenStandAlone();
  EXPECT_EQ(Record().PassMot, "");
  EXPECT_FALSE(IsEnabled(Saisie(0)));
  ModalWatcher watcher;
  Click(C("Bouton(0)"));
  EXPECT_NE(watcher.Describe().find(kChanged), std::string::npos) << watcher.Describe();
  EXPECT_FALSE(::IsWindow(form));
  EXPECT_EQ(Stored("PassMot").value_or(""), " ") << "an empty password is stored as one blank";
}

// All three boxes are checked for the '*' mask, the ES_PASSWORD style and a bold Arial font.
TEST_F(PasswordDialog, PasswordBoxesMaskAndStopAtFifteen) {
  OpenStandAlone();
  for (int i = 0; i < 3; ++i) {
    HWND box = Saisie(i);
    EXPECT_EQ(::SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0), L'*') << i;
    EXPECT_TRUE(::GetWindowLongW(box, GWL_STYLE) & ES_PASSWORD) << i;
    LOGFONTW lf{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, L"Arial") << i;
    EXPECT_GE(lf.lfWeight, FW_BOLD) << i;
  }
  // Seventeen characters are typed; the limit drops the last two, "p" and "q".
  TypeChars(Saisie(1), L"abcdefghijklmnopq");
  EXPECT_EQ(TextOf(Saisie(1)), "abcdefghijklmno") << "at most 15 characters";
}

TEST_F(PasswordDialog, TooltipsOfTheBoxesAndButtons) {
  OpenStandAlone();
  HWND form = PasswordDialogWindow();
  // clang-format off
  const std::pair<const char*, const char*> tips[] = {
      {"Saisie(0)", "Tapez ici votre ancien mot de passe !"},
      {"Saisie(1)", "Tapez ici le nouveau mot de passe !"},
      {"Saisie(2)", "Confirmez le nouveau mot de passe !"},
      {"Bouton(0)", "Vos saisies seront contrôlées !"},
      {"Bouton(1)", "Fin du programme !"},
  };
  // clang-format on
  HWND tooltips = nullptr;
  // Tooltip windows are top-level windows owned by the form, so they are found among the desktop's
  // children by class and owner; if there are several, the last one found is kept.
  for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    wchar_t cls[64] = {};
    ::GetClassNameW(h, cls, 64);
    if (::GetWindow(h, GW_OWNER) == form && std::wstring_view(cls) == TOOLTIPS_CLASSW) tooltips = h;
  }
  ASSERT_NE(tooltips, nullptr);
  // The count must equal the five entries of the table, so an extra tool also fails.
  EXPECT_EQ(::SendMessageW(tooltips, TTM_GETTOOLCOUNT, 0, 0), static_cast<LRESULT>(std::size(tips)));
  for (const auto& [name, tip] : tips) {
    wchar_t text[256] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = form;
    // Each tool is identified by the control's handle in uId together with the form in hwnd, so
    // each caption is looked up per control.
    ti.uId = reinterpret_cast<UINT_PTR>(C(name));
    ti.lpszText = text;
    ::SendMessageW(tooltips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(Narrow(text), tip) << name;
  }
}

TEST_F(PasswordDialog, TabOrderAndCaptions) {
  // A stored password enables Saisie(0), so all nine controls exist in their usable state.
  StorePassword("Secret");
  HWND form = OpenStandAlone();
  // Creation order is the tab order.
  const char* order[] = {"Numéro(0)", "Saisie(0)", "Affiche(1)", "Saisie(1)", "Motdepasse(1)",
                         "Saisie(2)", "Bouton(0)", "Bouton(1)",  "Info"};
  HWND h = ::GetWindow(form, GW_CHILD);
  for (const char* name : order) {
    EXPECT_EQ(h, C(name)) << name;
    // Once h is null, each remaining name compares null with its control, so every missing name is
    // reported instead of the walk stopping.
    h = h ? ::GetWindow(h, GW_HWNDNEXT) : nullptr;
  }
  EXPECT_EQ(TextOf(C("Affiche(1)")), "Ancien mot de passe");
  EXPECT_EQ(TextOf(C("Numéro(0)")), "Nouveau mot de passe");
  EXPECT_EQ(TextOf(C("Motdepasse(1)")), "Confirmer");
  EXPECT_EQ(TextOf(C("Bouton(0)")), "&OK");
  EXPECT_EQ(TextOf(C("Bouton(1)")), "&Annuler");

  // Unlocked, Tab goes through the boxes and the buttons in that order.
  TypeChars(Saisie(0), L"Secret");
  // Typing "Secret" opened the gate, so the new boxes and OK are tab stops; the final entry checks
  // that focus wraps from Bouton(1) back to Saisie(0), and Info is never reached.
  const char* tabs[] = {"Saisie(0)", "Saisie(1)", "Saisie(2)", "Bouton(0)", "Bouton(1)", "Saisie(0)"};
  ::SetFocus(Saisie(0));
  for (size_t i = 1; i < std::size(tabs); ++i) {
    PressKey(::GetFocus(), VK_TAB);
    EXPECT_EQ(::GetFocus(), C(tabs[i])) << "after " << tabs[i - 1];
  }

  RECT client{};
  ::GetClientRect(form, &client);
  // The client area is given in twips and converted at the window's own DPI.
  EXPECT_EQ(client.right, TwipsToPixels(kPassFormClientWidthTwips, DpiOf(form)));
  EXPECT_EQ(client.bottom, TwipsToPixels(kPassFormClientHeightTwips, DpiOf(form)));
}

// The labels in Arial 9.75, the boxes in Arial bold 15.75, the status line in
// Arial bold 8.25, the buttons in the dialog font.
// clang-format off
const PlacedControl kPassPlaced[] = {
    {"Affiche(1)", nullptr, {120, 120, 2175, 255}, L"Arial", 9.75},
    {"Numéro(0)", nullptr, {120, 600, 2175, 255}, L"Arial", 9.75},
    {"Saisie(0)", nullptr, {2520, 0, 2535, 480}, L"Arial", 15.75, true},
    {"Saisie(1)", nullptr, {2520, 480, 2535, 480}, L"Arial", 15.75, true},
    {"Saisie(2)", nullptr, {2520, 960, 2535, 480}, L"Arial", 15.75, true},
    {"Info", nullptr, {120, 1560, 2655, 495}, L"Arial", 8.25, true},
    {"Bouton(1)", nullptr, {3000, 1680, 975, 375}, kDialogFace, 8.25},
    {"Bouton(0)", nullptr, {4080, 1680, 975, 375}, kDialogFace, 8.25},
};
// clang-format on

TEST_F(PasswordDialog, LaidOutForTheMonitorsDpiAndAgainOnEachChange) {
  StorePassword("Secret");
  HWND form = OpenStandAlone();
  ExpectLayoutAt(form, DpiOf(form), kPassPlaced);
  // Its client area is given: the frame and caption at each DPI come on top.
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(form, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(::GetWindowLongW(form, GWL_EXSTYLE));
  // For each monitor DPI, the outer size minus the frame that AdjustWindowRectExForDpi adds to an
  // empty rectangle must leave exactly the twips converted at that DPI.
  for (int dpi : kMonitorDpis) {
    RECT frame{0, 0, 0, 0};
    ::AdjustWindowRectExForDpi(&frame, style, FALSE, ex_style, static_cast<UINT>(dpi));
    const SIZE s = ScaledSizeAt(form, dpi);
    EXPECT_EQ(s.cx - (frame.right - frame.left), TwipsToPixels(kPassFormClientWidthTwips, dpi)) << dpi;
    EXPECT_EQ(s.cy - (frame.bottom - frame.top), TwipsToPixels(kPassFormClientHeightTwips, dpi)) << dpi;
  }
  ExpectRelayoutOnEveryDpiChange(form, kPassPlaced);
  // What was typed survives, and the gate still works.
  TypeChars(Saisie(0), L"Secret");
  EXPECT_TRUE(NewPasswordOpen());
}

// The old password must match exactly: case, length and blanks at either end all count.
TEST_F(PasswordDialog, StoredPasswordGate) {
  StorePassword("Secret");
  OpenStandAlone();
  EXPECT_TRUE(IsEnabled(Saisie(0)));
  EXPECT_EQ(BoxBrush(Saisie(0)), ::GetSysColorBrush(COLOR_WINDOW));
  EXPECT_FALSE(NewPasswordOpen()) << "Locked at load";
  EXPECT_EQ(TextOf(C("Info")), "");

  struct Step {
    const char* typed;  // the whole text of Saisie(0)
    bool open;
  };
  // Each step replaces the whole text; the final "Secret" shows that the gate opens again after it
  // was shut, not only the first time.
  const Step steps[] = {{"S", false},     {"secret", false},  {"SECRET", false},  {"Secre", false},
                        {"Secret", true}, {"Secret ", false}, {" Secret", false}, {"Secret", true}};
  for (const Step& s : steps) {
    TypeOver(Saisie(0), s.typed);
    EXPECT_EQ(NewPasswordOpen(), s.open) << "[" << s.typed << "]";
    // Info follows the gate on each change: kUnlocked when it is open, kLocked when it is shut.
    EXPECT_EQ(TextOf(C("Info")), s.open ? kUnlocked : kLocked) << "[" << s.typed << "]";
  }

  // Unlocked: the new boxes take text; one more character locks them again,
  // keeping what they hold.
  TypeChars(Saisie(1), L"neuf");
  TypeChars(Saisie(2), L"neu");
  EXPECT_TRUE(NewPasswordOpen());
  // "Secretx" shuts the gate; the new boxes are disabled but keep "neuf" and "neu".
  Append(Saisie(0), "x");
  EXPECT_FALSE(NewPasswordOpen());
  EXPECT_EQ(TextOf(C("Info")), kLocked);
  EXPECT_EQ(TextOf(Saisie(1)), "neuf");
  EXPECT_EQ(TextOf(Saisie(2)), "neu");
  // A change in a new box runs the gate too (it cannot be typed into while
  // disabled, but its text can change).
  ::SetWindowTextW(Saisie(2), L"neuf");
  EXPECT_FALSE(NewPasswordOpen());
  PressKey(Saisie(0), VK_END);
  TypeChars(Saisie(0), L"\b");
  EXPECT_TRUE(NewPasswordOpen());

  // Enter while Locked does nothing.
  TypeOver(Saisie(0), "nope");
  {
    ModalWatcher watcher;
    // Enter acts as OK only while the gate is open; locked, there is no message box, and the
    // dialog and its record are unchanged.
    PressKey(Saisie(0), VK_RETURN);
    EXPECT_TRUE(watcher.seen().empty()) << watcher.Describe();
  }
  EXPECT_TRUE(::IsWindow(PasswordDialogWindow()));
  EXPECT_EQ(Record().PassMot, "Secret");
}

// Old password text the code page cannot hold exactly never opens the gate,
// not even over the "?" an older version stored for it.
TEST_F(PasswordDialog, TextTheCodePageCannotHoldKeepsTheGateShut) {
  StorePassword("??????");
  OpenStandAlone();
  // Six Cyrillic letters cannot be converted exactly, so they match nothing, even though the
  // stored text has the same length.
  TypeOver(Saisie(0), "пароль");
  EXPECT_FALSE(NewPasswordOpen());
  EXPECT_EQ(TextOf(C("Info")), kLocked);
  {
    ModalWatcher watcher;  // closes the About box a "?" opens
    TypeOver(Saisie(0), "??????");
  }
  // Six real "?" characters match the stored text exactly and open the gate.
  EXPECT_TRUE(NewPasswordOpen());
}

TEST_F(PasswordDialog, MismatchKeepsTheDialogThenSuccess) {
  StorePassword("Secret");
  HWND form = OpenStandAlone();
  TypeChars(Saisie(0), L"Secret");
  TypeChars(Saisie(1), L"Neuf");
  TypeChars(Saisie(2), L"neuf");
  {
    ModalWatcher watcher;
    // "Neuf" and "neuf" differ only in case, which is enough for the mismatch message.
    PressKey(Saisie(2), VK_RETURN);  // Enter is OK
    ASSERT_EQ(watcher.seen().size(), 1u) << watcher.Describe();
    EXPECT_NE(watcher.seen()[0].texts.find(kMismatch), std::string::npos) << watcher.Describe();
    EXPECT_TRUE(watcher.seen()[0].owner_visible);
  }
  EXPECT_TRUE(::IsWindowVisible(form));
  EXPECT_EQ(TextOf(Saisie(1)), "Neuf");
  EXPECT_EQ(TextOf(Saisie(2)), "neuf");
  EXPECT_EQ(Record().PassMot, "Secret");
  // Only the test's own PassMot is stored: a mismatch saves nothing.
  EXPECT_EQ(StoredValueCount(), 1u);

  TypeOver(Saisie(2), "Neuf");
  {
    ModalWatcher watcher;
    Click(C("Bouton(0)"));
    EXPECT_NE(watcher.Describe().find(kChanged), std::string::npos) << watcher.Describe();
  }
  EXPECT_FALSE(::IsWindow(form));
  EXPECT_EQ(Stored("PassMot").value_or(""), EncodePassword("Neuf"));
}

TEST_F(PasswordDialog, AnnulerEscAndCloseBoxStillSaveEverySetting) {
  struct Case {
    const char* stored;  // plain password stored before
    const char* way;
    const char* expected;  // stored bytes of "PassMot" after
  };
  const std::string secret = EncodePassword("Secret");
  // clang-format off
  const Case cases[] = {
      {"Secret", "Annuler", secret.c_str()}, {"Secret", "Esc", secret.c_str()},
      {"Secret", "close box", secret.c_str()}, {"0", "Annuler", " "}, {" ", "Annuler", " "},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case starts from an empty key, so the count and the values belong to that case alone.
    DeleteProgramKey();
    StorePassword(c.stored);
    Store("PassActif", "TRUE");
    Store("SpriteCount", "45");
    HWND form = OpenStandAlone();
    // With "0" or " " stored there is no old password and Saisie(0) is disabled, so the old
    // password is typed only when the box accepts it.
    if (IsEnabled(Saisie(0))) TypeChars(Saisie(0), L"Secret");
    TypeChars(Saisie(1), L"autre");
    TypeChars(Saisie(2), L"autre");
    const std::string way = c.way;
    if (way == "Annuler")
      Click(C("Bouton(1)"));
    else if (way == "Esc")
      PressKey(Saisie(0), VK_ESCAPE);
    else
      ::SendMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    const std::string what = std::string(c.way) + " with [" + c.stored + "]";
    EXPECT_FALSE(::IsWindow(form)) << what;
    EXPECT_EQ(OpenForms(), 0) << what;
    EXPECT_EQ(StoredValueCount(), kEveryValue) << what;
    // The typed "autre" is never stored: the stored password comes back unchanged, and "0" or " "
    // both come back as one blank, the empty password.
    EXPECT_EQ(Stored("PassMot").value_or(""), c.expected) << what;
    EXPECT_EQ(Stored("PassActif").value_or(""), "TRUE") << what;
    EXPECT_EQ(Stored("SpriteCount").value_or(""), "30") << what << ": the settings as loaded";
  }
}

// A "?" typed into a password box opens the About box owned by the form and is still kept as text:
// "a?" then "b" gives "a?b".
TEST_F(PasswordDialog, QuestionMarkOpensAboutAndIsTyped) {
  HWND form = OpenStandAlone();
  {
    ModalWatcher watcher;
    TypeChars(Saisie(1), L"a?");
    ASSERT_EQ(watcher.seen().size(), 1u) << watcher.Describe();
    EXPECT_EQ(watcher.seen()[0].owner, form);
    EXPECT_NE(watcher.seen()[0].texts.find(kAboutCredit), std::string::npos) << watcher.Describe();
  }
  TypeChars(Saisie(1), L"b");
  EXPECT_EQ(TextOf(Saisie(1)), "a?b");
  {
    ModalWatcher watcher;
    PressKey(Saisie(1), VK_F1);
    EXPECT_TRUE(watcher.seen().empty()) << "F1 belongs to the settings dialog only";
  }
}

// ---- opened from the settings dialog ---------------------------------------

class FromSettingsDialog : public PasswordDialog {
 protected:
  void SetUp() override {
    PasswordDialog::SetUp();
    // These three stored values are the 3 that the tests below expect when nothing has been saved.
    StorePassword("Secret");
    Store("PassActif", "TRUE");
    Store("SpriteCount", "12");
    setup_ = ShowSettingsDialog();
    PumpMessages();
    ASSERT_NE(setup_, nullptr);
    // Some state of the settings dialog that must survive.
    Click(Control(setup_, "chkTracers"));
    TypeOver(Control(setup_, "txtSprites"), "20");
    Click(Control(setup_, "Command1"));
  }
  // The settings the settings dialog holds in memory.
  const SettingsRecord& SetupRecord() { return RecordOf(SettingsDialogRecord(setup_)); }

  void ExpectSetupBackIntact() {
    EXPECT_EQ(PasswordDialogWindow(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(setup_));
    EXPECT_EQ(OpenForms(), 1);
    EXPECT_TRUE(IsChecked(Control(setup_, "chkTracers")));
    EXPECT_EQ(TextOf(Control(setup_, "txtSprites")), "20");
    EXPECT_EQ(SetupRecord().SpriteCount, 20);
    EXPECT_TRUE(SetupRecord().TracersOn);
  }
};

TEST_F(FromSettingsDialog, OpensOverTheHiddenSettings) {
  HWND form = PasswordDialogWindow();
  ASSERT_NE(form, nullptr);
  // Both dialogs share one record, so a new password confirmed here changes the settings dialog's
  // record in place, and the SpriteCount of 20 is seen here.
  EXPECT_EQ(PasswordDialogRecord(form), SettingsDialogRecord(setup_)) << "it works on the settings dialog's record";
  EXPECT_TRUE(::IsWindowVisible(form));
  // The password dialog has no owner, so it stays visible while the settings dialog is hidden.
  EXPECT_EQ(::GetWindow(form, GW_OWNER), nullptr);
  EXPECT_FALSE(::IsWindowVisible(setup_));
  EXPECT_EQ(OpenForms(), 2);
  EXPECT_EQ(Record().SpriteCount, 20) << "the settings in memory, not reloaded";
  EXPECT_TRUE(IsEnabled(Saisie(0)));
  EXPECT_FALSE(NewPasswordOpen());
}

TEST_F(FromSettingsDialog, SuccessThenAnnulerStoresNothing) {
  TypeChars(Saisie(0), L"Secret");
  TypeChars(Saisie(1), L"Neuf");
  TypeChars(Saisie(2), L"Neuf");
  {
    ModalWatcher watcher;
    Click(C("Bouton(0)"));
    EXPECT_NE(watcher.Describe().find(kChanged), std::string::npos) << watcher.Describe();
  }
  ExpectSetupBackIntact();
  EXPECT_EQ(SetupRecord().PassMot, "Neuf");
  // Success from the settings dialog changes only the shared record; the store still holds
  // "Secret" until the settings dialog itself saves.
  EXPECT_EQ(StoredValueCount(), 3u) << "nothing saved by the password dialog";
  EXPECT_EQ(Stored("PassMot").value_or(""), EncodePassword("Secret"));

  // cmdCancel leaves without saving, so the new password confirmed in memory is lost.
  Click(Control(setup_, "cmdCancel"));
  EXPECT_EQ(OpenForms(), 0);
  EXPECT_EQ(StoredValueCount(), 3u);
  EXPECT_EQ(Stored("PassMot").value_or(""), EncodePassword("Secret"));
}

TEST_F(FromSettingsDialog, SuccessThenOkStoresTheNewPassword) {
  TypeChars(Saisie(0), L"Secret");
  TypeChars(Saisie(1), L"Neuf");
  TypeChars(Saisie(2), L"Neuf");
  {
    ModalWatcher watcher;
    Click(C("Bouton(0)"));
  }
  ExpectSetupBackIntact();
  // cmdOK saves the shared record, including the password confirmed in the password dialog.
  Click(Control(setup_, "cmdOK"));
  EXPECT_EQ(OpenForms(), 0);
  EXPECT_EQ(Stored("PassMot").value_or(""), EncodePassword("Neuf"));
  EXPECT_EQ(Stored("SpriteCount").value_or(""), "20");
  EXPECT_EQ(Stored("PassActif").value_or(""), "TRUE");
}

TEST_F(FromSettingsDialog, AnnulerComesBackWithThePasswordUnchanged) {
  TypeChars(Saisie(0), L"Secret");
  TypeChars(Saisie(1), L"Neuf");
  Click(C("Bouton(1)"));
  ExpectSetupBackIntact();
  EXPECT_EQ(SetupRecord().PassMot, "Secret");
  EXPECT_EQ(StoredValueCount(), 3u);
  // And it opens again, fresh.
  Click(Control(setup_, "Command1"));
  ASSERT_NE(PasswordDialogWindow(), nullptr);
  EXPECT_EQ(TextOf(Saisie(0)), "");
  EXPECT_FALSE(NewPasswordOpen());
}

// The settings dialog going away from under its password dialog (it cannot be
// reached while hidden, but code can close it) takes the password dialog
// with it: that one works on the settings dialog's record.
TEST_F(FromSettingsDialog, ClosingTheSettingsDialogClosesItsPasswordDialog) {
  HWND form = PasswordDialogWindow();
  ASSERT_NE(form, nullptr);
  TypeChars(Saisie(0), L"Secret");
  ::DestroyWindow(setup_);
  PumpMessages();
  EXPECT_FALSE(::IsWindow(form));
  EXPECT_EQ(OpenForms(), 0);
  // Still only the fixture's three values: closing it this way saves nothing from either dialog.
  EXPECT_EQ(StoredValueCount(), 3u) << "nothing saved";
}

}  // namespace
}  // namespace pellow
