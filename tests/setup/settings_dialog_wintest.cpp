// frmSSetup on Wine: the real dialog and its controls, driven by the messages
// a user's clicks, keys and drags produce; checked against the settings the
// dialog holds in memory and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "store/encoding.h"
#include "common/about_box_win.h"
#include "setup/dialog_testing_win.h"
#include "setup/layout_testing_win.h"
#include "setup/settings_dialog_win.h"
#include "store/settings_store_win.h"

namespace pellow {
namespace {

using namespace pellow::testing;

// Every test starts and ends with the program's registry key deleted, so values stored by one test
// never reach the next. dialog_ holds the window that Open made, and TearDown destroys it only if
// the test has not already closed it.
class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override { DeleteProgramKey(); }
  void TearDown() override {
    // PumpMessages runs what the destroyed window still has queued before the key is deleted, so
    // nothing it writes late survives into the next test.
    if (::IsWindow(dialog_)) ::DestroyWindow(dialog_);
    PumpMessages();
    DeleteProgramKey();
  }
  // Opens the dialog as "/c" does.
  HWND Open() {
    // PumpMessages runs what the opening queued, so every check below sees the dialog after those
    // messages are handled.
    dialog_ = ShowSettingsDialog();
    PumpMessages();
    EXPECT_NE(dialog_, nullptr);
    return dialog_;
  }
  // Control also records a test failure, naming the control, when the dialog has no control by
  // that name, and then gives null.
  HWND C(std::string_view name) { return Control(dialog_, name); }
  // The settings the open dialog holds in memory.
  const SettingsRecord& Record() {
    // A default record is handed back when no dialog is open, so callers always get a reference;
    // the EXPECT below has already marked the test failed in that case.
    static const SettingsRecord none;
    const SettingsRecord* r = SettingsDialogRecord(dialog_);
    EXPECT_NE(r, nullptr) << "no settings dialog open";
    return r ? *r : none;
  }
  HWND dialog_ = nullptr;
  // Reads the trackbar's own position with TBM_GETPOS, as opposed to the value the record holds,
  // so tests can compare the two.
  int SliderPos(std::string_view name) { return static_cast<int>(::SendMessageW(C(name), TBM_GETPOS, 0, 0)); }
  // The control's rectangle in the dialog's client coordinates.
  RECT RectIn(HWND form, HWND h) {
    RECT r{};
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

// Ties each slider to its label, its random check box, its entry in the settings table and,
// through pointers to members, the record's value and random flag, so one loop can check all three
// sliders the same way.
struct SliderCase {
  const char* slider;
  const char* label;
  const char* random_box;
  const char* setting;
  int32_t SettingsRecord::*field;
  bool SettingsRecord::*random;
};
// clang-format off
const SliderCase kSliderCases[] = {
    {"sldRefreshRate", "lblRefresh", "chkRefreshRND", "RefreshRate", &SettingsRecord::RefreshRate,
     &SettingsRecord::RateRandom},
    {"sldSize", "lblSize", "chkSizeRND", "SpriteSize", &SettingsRecord::SpriteSize, &SettingsRecord::SizeRandom},
    {"sldSpeed", "lblSpeed", "chkSpeedRND", "SpriteSpeed", &SettingsRecord::SpriteSpeed,
     &SettingsRecord::SpeedRandom},
};
// clang-format on

TEST_F(SettingsDialog, FreshSystemShowsTheDefaults) {
  // SetUp deleted the key, so everything shown here comes from the defaults.
  HWND form = Open();
  EXPECT_EQ(TextOf(form), "Propriétés");
  EXPECT_TRUE(::IsWindowVisible(form));
  EXPECT_EQ(OpenForms(), 1);

  EXPECT_EQ(TextOf(C("txtSprites")), "8");
  EXPECT_EQ(::SendMessageW(C("udCount"), UDM_GETPOS32, 0, 0), 8);
  EXPECT_EQ(Record().SpriteCount, 8);
  EXPECT_EQ(SliderPos("sldRefreshRate"), 100);
  EXPECT_EQ(SliderPos("sldSize"), 25);
  EXPECT_EQ(SliderPos("sldSpeed"), 1);
  EXPECT_EQ(TextOf(C("lblRefresh")), "100");
  EXPECT_EQ(TextOf(C("lblSize")), "25");
  EXPECT_EQ(TextOf(C("lblSpeed")), "1");

  EXPECT_FALSE(IsChecked(C("chkRefreshRND")));
  // The size box starts checked, which is why the size slider is the one disabled below.
  EXPECT_TRUE(IsChecked(C("chkSizeRND")));
  EXPECT_FALSE(IsChecked(C("chkSpeedRND")));
  EXPECT_TRUE(IsEnabled(C("sldRefreshRate")));
  EXPECT_FALSE(IsEnabled(C("sldSize")));
  EXPECT_TRUE(IsEnabled(C("sldSpeed")));

  EXPECT_FALSE(IsChecked(C("chkTracers")));
  EXPECT_FALSE(IsChecked(C("Check1")));
  EXPECT_EQ(TextOf(C("Check1")), "Fond d'écran Transparent");
  EXPECT_FALSE(IsChecked(C("Check2")));
  // Command1 follows Check2, which starts unchecked.
  EXPECT_FALSE(IsEnabled(C("Command1")));

  // StoredValueCount also gives 0 when the key is missing, so this holds whether opening made no
  // key or an empty one.
  EXPECT_EQ(StoredValueCount(), 0u) << "opening writes nothing";
}

TEST_F(SettingsDialog, RangesComeFromTheSettingsTable) {
  Open();
  for (const SliderCase& c : kSliderCases) {
    // The slider bounds must match the table's range exactly.
    const NumberRange r = SettingNamed(c.setting).range;
    EXPECT_EQ(::SendMessageW(C(c.slider), TBM_GETRANGEMIN, 0, 0), r.min) << c.slider;
    EXPECT_EQ(::SendMessageW(C(c.slider), TBM_GETRANGEMAX, 0, 0), r.max) << c.slider;
  }
  int lo = -1, hi = -1;
  ::SendMessageW(C("udCount"), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, SettingNamed("SpriteCount").range.min);
  EXPECT_EQ(hi, SettingNamed("SpriteCount").range.max);
}

TEST_F(SettingsDialog, OuterSizeAndLogoPanelGeometry) {
  HWND form = Open();
  RECT w{};
  ::GetWindowRect(form, &w);
  // Twips are 1/1440 inch, so at 96 DPI 1440 twips come to 96 pixels, and at 144 DPI to 144.
  EXPECT_EQ(w.right - w.left, TwipsToPixels(kSetupWidthTwips, DpiOf(form)));
  EXPECT_EQ(w.bottom - w.top, TwipsToPixels(kSetupHeightTwips, DpiOf(form)));

  RECT client{};
  ::GetClientRect(form, &client);
  HWND panel = C("pict_idb");
  EXPECT_EQ(RectIn(form, panel).top, TwipsToPixels(kLogoPanelAtLoad, DpiOf(form)));
  // The panel is hidden by lying below the client area, not only by its visibility.
  EXPECT_GE(RectIn(form, panel).top, client.bottom) << "the panel starts out of sight";
}

// Controls of every kind and container, as the dialog's tables give them:
// on the form, in a frame (placed on the form at the frame's offset), in a
// picture box, and the web address in its small Arial.
// clang-format off
const PlacedControl kSetupPlaced[] = {
    {"cmdOK", nullptr, {4980, 60, 915, 375}, kDialogFace, 8.25},
    {"Check2", nullptr, {2640, 120, 2175, 255}, kDialogFace, 8.25},
    {"fSettings", nullptr, {90, 0, 2355, 1335}, kDialogFace, 8.25},
    {"chkTracers", nullptr, {90 + 120, 0 + 630, 1575, 195}, kDialogFace, 8.25},
    {"picCount", nullptr, {90 + 840, 0 + 210, 675, 315}},
    {"txtSprites", "picCount", {60, 30, 195, 195}, kDialogFace, 8.25},
    {"udCount", "picCount", {360, 0, 240, 255}},
    {"sldSize", nullptr, {90 + 2040, 2160 + 210, 2625, 330}},
    {"lblSpeed", nullptr, {90 + 5280, 2850 + 240, 360, 255}, kDialogFace, 8.25},
    {"Label1(2)", nullptr, {90 + 4680, 1470 + 300, 585, 195}, kDialogFace, 8.25},
    {"Label3", nullptr, {120, 3495, 1695, 135}, L"Arial", 6.75},
    {"pict_idb", nullptr, {0, kLogoPanelAtLoad, 6015, 2295}},
    {"Command5", "pict_idb", {840, 120, 615, 615}},
    {"Label5", "pict_idb", {120, 1320, 5655, 735}, kDialogFace, 8.25},
};
// clang-format on

TEST_F(SettingsDialog, LaidOutForTheMonitorsDpiAndAgainOnEachChange) {
  HWND form = Open();
  // Checks the layout at the DPI the dialog opened with first; ScaledSizeAt only asks the form and
  // moves nothing, so each DPI can be queried in turn before the real moves.
  ExpectLayoutAt(form, DpiOf(form), kSetupPlaced);
  for (int dpi : kMonitorDpis) {
    const SIZE s = ScaledSizeAt(form, dpi);
    EXPECT_EQ(s.cx, TwipsToPixels(kSetupWidthTwips, dpi)) << dpi;
    EXPECT_EQ(s.cy, TwipsToPixels(kSetupHeightTwips, dpi)) << dpi;
  }
  ExpectRelayoutOnEveryDpiChange(form, kSetupPlaced);
  // Still a working dialog.
  Click(C("chkTracers"));
  EXPECT_TRUE(Record().TracersOn);
}

TEST_F(SettingsDialog, LogoPanelKeepsItsPlaceInTwipsOnAnotherMonitor) {
  HWND form = Open();
  HWND panel = C("pict_idb");
  // At 192 DPI a top of t twips lands at t * 192 / 1440 pixels.
  MoveToMonitorOfDpi(form, 192, POINT{0, 0});
  EXPECT_EQ(PixelsIn(form, panel).top, TwipsToPixels(kLogoPanelAtLoad, 192));
  Click(C("CmdChangeLogo"));
  EXPECT_EQ(PixelsIn(form, panel).top, TwipsToPixels(kLogoPanelShown, 192));
  // Moved on while it is shown, it stays over the sliders.
  MoveToMonitorOfDpi(form, 120, POINT{0, 0});
  EXPECT_EQ(PixelsIn(form, panel).top, TwipsToPixels(kLogoPanelShown, 120));
  EXPECT_TRUE(::IsWindowVisible(panel));
  // 3000 twips at 120 DPI is 250 pixels, and 2500 twips about 208; skipping invisible children,
  // the first child hit there must be the panel, so it lies above the sliders.
  EXPECT_EQ(
      ::ChildWindowFromPointEx(form, POINT{TwipsToPixels(3000, 120), TwipsToPixels(2500, 120)}, CWP_SKIPINVISIBLE),
      panel)
      << "the sliders stay under it";
  Click(C("Command4"));
  EXPECT_EQ(PixelsIn(form, panel).top, TwipsToPixels(kLogoPanelHidden, 120));
  MoveToMonitorOfDpi(form, 144, POINT{0, 0});
  EXPECT_EQ(PixelsIn(form, panel).top, TwipsToPixels(kLogoPanelHidden, 144));
  // The relayout keeps the panel's hidden state and its hidden place.
  EXPECT_FALSE(::IsWindowVisible(panel)) << "a new layout shows nothing that was hidden";
}

TEST_F(SettingsDialog, OkOnAFreshSystemWritesEveryValue) {
  HWND form = Open();
  Click(C("cmdOK"));
  EXPECT_FALSE(::IsWindow(form));
  // Once the window is gone, no record is kept for it.
  EXPECT_EQ(SettingsDialogRecord(form), nullptr);
  EXPECT_EQ(OpenForms(), 0) << "the program ends with its only window";

  // clang-format off
  const std::pair<const char*, const char*> expected[] = {
      {"SpriteCount", "8"},     {"TracersOn", "FALSE"}, {"RefreshRate", "100"}, {"RateRandom", "FALSE"},
      {"SpriteSize", "25"},     {"SizeRandom", "TRUE"}, {"SpriteSpeed", "1"},   {"SpeedRandom", "FALSE"},
      {"Blank", "FALSE"},       {"PassActif", "FALSE"},
      {"PassMot", " "},  // the store never writes empty text: an empty password is one blank
      {"gidb_bitmap", "101"},
  };
  // clang-format on
  for (const auto& [name, text] : expected) EXPECT_EQ(Stored(name).value_or("<missing>"), text) << name;
  // The count matches the list, so OK writes exactly these twelve values and nothing more.
  EXPECT_EQ(StoredValueCount(), std::size(expected));
}

TEST_F(SettingsDialog, AnnulerAndTheCloseBoxWriteNothing) {
  // Two values are stored first; after every way of closing, the count stays 2 and both keep their
  // stored text, so none of the changes made in the dialog reach the registry.
  Store("SpriteCount", "12");
  Store("Blank", "TRUE");
  struct Way {
    const char* what;
    void (*close)(HWND form);
  };
  // clang-format off
  const Way ways[] = {
      {"Annuler", [](HWND form) { Click(ControlNamed(form, "cmdCancel")); }},
      {"close box", [](HWND form) { ::SendMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); PumpMessages(); }},
      {"Esc", [](HWND form) { PressKey(ControlNamed(form, "txtSprites"), VK_ESCAPE); }},
  };
  // clang-format on
  for (const Way& way : ways) {
    // Each way reopens the dialog, so each one starts from the same stored values.
    HWND form = Open();
    TypeOver(C("txtSprites"), "20");
    Click(C("chkTracers"));
    Click(C("Check1"));
    Click(C("chkSpeedRND"));
    Click(C("CmdChangeLogo"));
    Click(C("Command5"));
    // Proves the typing reached the record, so an unchanged registry afterwards means the close
    // discarded it.
    EXPECT_EQ(Record().SpriteCount, 20) << way.what;
    way.close(form);
    EXPECT_FALSE(::IsWindow(form)) << way.what;
    EXPECT_EQ(StoredValueCount(), 2u) << way.what;
    EXPECT_EQ(Stored("SpriteCount").value_or("<missing>"), "12") << way.what;
    EXPECT_EQ(Stored("Blank").value_or("<missing>"), "TRUE") << way.what;
  }
}

TEST_F(SettingsDialog, OkStoresWhatWasChanged) {
  HWND form = Open();
  TypeOver(C("txtSprites"), "17");
  Click(C("chkTracers"));
  Click(C("Check1"));
  Click(C("chkRefreshRND"));
  // The size box is checked on a fresh system, so this click unchecks it and enables the slider
  // that VK_END then moves to the range maximum.
  Click(C("chkSizeRND"));
  PressKey(C("sldSize"), VK_END);
  Click(C("CmdChangeLogo"));
  // Command2 picks logo 103, the choice the registry must show after OK.
  Click(C("Command2"));
  Click(C("cmdOK"));
  EXPECT_FALSE(::IsWindow(form));
  EXPECT_EQ(Stored("SpriteCount").value_or(""), "17");
  EXPECT_EQ(Stored("TracersOn").value_or(""), "TRUE");
  EXPECT_EQ(Stored("Blank").value_or(""), "TRUE");
  EXPECT_EQ(Stored("RateRandom").value_or(""), "TRUE");
  EXPECT_EQ(Stored("SizeRandom").value_or(""), "FALSE");
  EXPECT_EQ(Stored("SpriteSize").value_or(""), std::to_string(SettingNamed("SpriteSize").range.max));
  EXPECT_EQ(Stored("gidb_bitmap").value_or(""), "103");
  // Reads the stored values back through the program's own loader.
  const SettingsRecord loaded = LoadSettings();
  EXPECT_EQ(loaded.SpriteCount, 17);
  EXPECT_TRUE(loaded.TracersOn);
}

TEST_F(SettingsDialog, StoredValuesShowAtLoad) {
  Store("SpriteCount", "30");
  Store("TracersOn", "TRUE");
  Store("RefreshRate", "42");
  Store("RateRandom", "TRUE");
  Store("SpriteSize", "150");
  Store("SizeRandom", "FALSE");
  Store("SpriteSpeed", "7");
  Store("SpeedRandom", "TRUE");
  // Each stored random flag checks its box and disables its slider, while the slider still shows
  // the stored value.
  Open();
  EXPECT_EQ(TextOf(C("txtSprites")), "30");
  EXPECT_TRUE(IsChecked(C("chkTracers")));
  EXPECT_EQ(SliderPos("sldRefreshRate"), 42);
  EXPECT_EQ(TextOf(C("lblRefresh")), "42");
  EXPECT_EQ(SliderPos("sldSize"), 150);
  EXPECT_EQ(SliderPos("sldSpeed"), 7);
  EXPECT_EQ(TextOf(C("lblSpeed")), "7");
  EXPECT_TRUE(IsChecked(C("chkRefreshRND")));
  EXPECT_FALSE(IsEnabled(C("sldRefreshRate")));
  EXPECT_FALSE(IsChecked(C("chkSizeRND")));
  EXPECT_TRUE(IsEnabled(C("sldSize")));
  EXPECT_TRUE(IsChecked(C("chkSpeedRND")));
  EXPECT_FALSE(IsEnabled(C("sldSpeed")));
}

TEST_F(SettingsDialog, BlankAtLoadAndTheBackgroundCaption) {
  Store("Blank", "TRUE");
  Open();
  HWND check1 = C("Check1");
  // The caption follows the check: "masqué" when checked, "Transparent" when not, and the record's
  // Blank follows every click.
  EXPECT_TRUE(IsChecked(check1));
  EXPECT_EQ(TextOf(check1), "Fond d'écran masqué");
  Click(check1);
  EXPECT_FALSE(IsChecked(check1));
  EXPECT_EQ(TextOf(check1), "Fond d'écran Transparent");
  EXPECT_FALSE(Record().Blank);
  Click(check1);
  EXPECT_EQ(TextOf(check1), "Fond d'écran masqué");
  EXPECT_TRUE(Record().Blank);
}

// With PassActif TRUE, a stored password of "0", a blank or none leaves the box unchecked and the
// password empty, while the record still holds PassActif true; only a real password checks Check2
// and enables Command1. With FALSE or no PassActif the password is kept as it is, so "0" stays
// "0".
TEST_F(SettingsDialog, PasswordStateAtLoad) {
  struct Case {
    const char* pass_actif;  // stored text, null: missing
    const char* pass_mot;    // plain password, null: missing
    bool check2;
    bool command1;
    const char* pass_after;
  };
  // clang-format off
  const Case cases[] = {
      {"TRUE", "0", false, false, ""},    {"TRUE", " ", false, false, ""},
      {"TRUE", nullptr, false, false, ""}, {"TRUE", "secret", true, true, "secret"},
      {"FALSE", "secret", false, false, "secret"}, {nullptr, "0", false, false, "0"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Clears the key on each case so values from the previous case do not carry over; Open then
    // replaces dialog_.
    DeleteProgramKey();
    if (c.pass_actif) Store("PassActif", c.pass_actif);
    // The password is stored encoded, as the store writes it.
    if (c.pass_mot) Store("PassMot", EncodePassword(c.pass_mot));
    HWND form = Open();
    const std::string what = std::string(c.pass_actif ? c.pass_actif : "-") + "/" + (c.pass_mot ? c.pass_mot : "-");
    EXPECT_EQ(IsChecked(C("Check2")), c.check2) << what;
    EXPECT_EQ(IsEnabled(C("Command1")), c.command1) << what;
    EXPECT_EQ(Record().PassMot, c.pass_after) << what;
    EXPECT_EQ(Record().PassActif, c.pass_actif && std::string(c.pass_actif) == "TRUE") << what;
    ::DestroyWindow(form);
    PumpMessages();
  }
}

TEST_F(SettingsDialog, PassActifWithPasswordZeroIsStoredWithAnEmptyPassword) {
  Store("PassActif", "TRUE");
  Store("PassMot", EncodePassword("0"));
  Open();
  Click(C("cmdOK"));
  EXPECT_EQ(Stored("PassActif").value_or(""), "TRUE");
  // The empty password is written as one blank, as on a fresh system.
  EXPECT_EQ(Stored("PassMot").value_or(""), " ");
}

TEST_F(SettingsDialog, ProtectionBoxDrivesTheChangeButton) {
  Open();
  HWND check2 = C("Check2"), command1 = C("Command1");
  // From unchecked, three clicks give checked, unchecked, checked; each click must move the box,
  // the record and the button together.
  for (bool expected : {true, false, true}) {
    Click(check2);
    EXPECT_EQ(IsChecked(check2), expected);
    EXPECT_EQ(Record().PassActif, expected);
    EXPECT_EQ(IsEnabled(command1), expected);
  }
}

TEST_F(SettingsDialog, AleatoireDisablesItsSliderAndKeepsTheValue) {
  Open();
  for (const SliderCase& c : kSliderCases) {
    HWND box = C(c.random_box), slider = C(c.slider);
    const bool was = IsChecked(box);
    const int pos = SliderPos(c.slider);
    // Two clicks return the box to its loaded state, so the next slider starts as it was loaded;
    // both times the slider and the record keep the same value.
    for (bool random : {!was, was}) {
      Click(box);
      EXPECT_EQ(Record().*c.random, random) << c.random_box;
      EXPECT_EQ(IsEnabled(slider), !random) << c.random_box;
      EXPECT_EQ(SliderPos(c.slider), pos) << c.random_box;
      EXPECT_EQ(Record().*c.field, pos) << c.random_box;
    }
  }
}

TEST_F(SettingsDialog, SliderKeysReachTheTableBoundsAndTheLabel) {
  Open();
  // Unchecking the size box enables its slider, so all three sliders take keys.
  Click(C("chkSizeRND"));  // the size slider is disabled on a fresh system
  for (const SliderCase& c : kSliderCases) {
    const NumberRange r = SettingNamed(c.setting).range;
    HWND slider = C(c.slider);
    // Home goes to the table's minimum, Right one step up, End to the maximum, and the label
    // follows each key.
    PressKey(slider, VK_HOME);
    EXPECT_EQ(Record().*c.field, r.min) << c.slider;
    EXPECT_EQ(TextOf(C(c.label)), std::to_string(r.min)) << c.slider;
    PressKey(slider, VK_RIGHT);
    EXPECT_EQ(Record().*c.field, r.min + 1) << c.slider;
    EXPECT_EQ(TextOf(C(c.label)), std::to_string(r.min + 1)) << c.slider;
    PressKey(slider, VK_END);
    EXPECT_EQ(Record().*c.field, r.max) << c.slider;
    EXPECT_EQ(TextOf(C(c.label)), std::to_string(r.max)) << c.slider;
  }
  // Moving sliders changes only memory.
  EXPECT_EQ(StoredValueCount(), 0u) << "only OK writes";
}

TEST_F(SettingsDialog, DraggingTheThumbUpdatesTheLabelLive) {
  Open();
  HWND slider = C("sldSpeed");
  RECT thumb{};
  ::SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // TBM_GETTHUMBRECT gives the thumb in the slider's client coordinates, so its centre is where
  // the button goes down to start a drag.
  const int x0 = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
  ::SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, y));
  // 1 is the default speed, so the first move must go above it.
  int last = 1;
  for (int dx : {20, 45, 70}) {
    ::SendMessageW(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x0 + dx, y));
    PumpMessages();
    // Still dragging: the setting and the number follow the thumb.
    const int pos = SliderPos("sldSpeed");
    EXPECT_GT(pos, last) << "moved by " << dx;
    // These hold before the button is released, so the record and label follow the drag live.
    EXPECT_EQ(Record().SpriteSpeed, pos);
    EXPECT_EQ(TextOf(C("lblSpeed")), std::to_string(pos));
    last = pos;
  }
  ::SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(x0 + 70, y));
  PumpMessages();
  EXPECT_EQ(Record().SpriteSpeed, SliderPos("sldSpeed"));
  EXPECT_EQ(TextOf(C("lblSpeed")), std::to_string(Record().SpriteSpeed));
  EXPECT_EQ(StoredValueCount(), 0u) << "only OK writes";
}

TEST_F(SettingsDialog, CountBoxReadsTheLeadingNumberWithoutClamping) {
  Open();
  HWND box = C("txtSprites");
  // The leading number is read: "12abc" gives 12, "&h1A" is read as hex 26, and "2.5" to 2 with
  // "3.5" to 4 fits rounding halves to the even number; text with no number gives 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"abc", 0}, {"45", 45}, {"0", 0}, {"12abc", 12}, {"2.5", 2}, {"3.5", 4}, {"&h1A", 26}, {"", 0},
  };
  for (const auto& [typed, count] : cases) {
    TypeOver(box, typed);
    EXPECT_EQ(TextOf(box), typed);
    EXPECT_EQ(Record().SpriteCount, count) << typed;
  }
  TypeOver(box, "abc");
  Click(C("cmdOK"));
  // 0 is below the range but is stored as read, unclamped.
  EXPECT_EQ(Stored("SpriteCount").value_or(""), "0");
  EXPECT_EQ(LoadSettings().SpriteCount, 8) << "read back into range";
}

TEST_F(SettingsDialog, UpDownStepsTheCountWithinItsRange) {
  Open();
  HWND box = C("txtSprites");
  // Up in the count box steps the up-down, 8 to 9, and the text follows.
  PressKey(box, VK_UP);
  EXPECT_EQ(TextOf(box), "9");
  EXPECT_EQ(Record().SpriteCount, 9);
  TypeOver(box, "30");
  PressKey(box, VK_UP);
  // 30 is the top of the range, so Up leaves it unchanged.
  EXPECT_EQ(Record().SpriteCount, 30) << "stops at the top of the range";
  TypeOver(box, "1");
  PressKey(box, VK_DOWN);
  EXPECT_EQ(Record().SpriteCount, 1) << "stops at the bottom of the range";
}

TEST_F(SettingsDialog, LogoPanelRoundTrip) {
  struct Case {
    const char* button;
    int32_t logo;
    int width, height;  // of the bitmap the button shows
  };
  // Each button, the logo id it sets and the size of the bitmap it shows.
  const Case cases[] = {{"Command4", 101, 35, 35}, {"Command5", 102, 48, 39}, {"Command2", 103, 38, 38}};
  // 102 is stored first, so the first choice, 101, is seen to change the record.
  Store("gidb_bitmap", "102");
  HWND form = Open();
  EXPECT_EQ(Record().gidb_bitmap, 102);
  HWND panel = C("pict_idb");
  for (const Case& c : cases) {
    Click(C("CmdChangeLogo"));
    const RECT shown = RectIn(form, panel);
    EXPECT_EQ(shown.top, TwipsToPixels(kLogoPanelShown, DpiOf(form))) << c.button;
    // It covers the three slider frames and is on top of them.
    for (const char* frame : {"frRefreshRate", "frSpriteSize", "frSpeed"}) {
      // The panel's rectangle must contain each frame's rectangle entirely.
      const RECT f = RectIn(form, C(frame));
      EXPECT_TRUE(f.left >= shown.left && f.right <= shown.right && f.top >= shown.top && f.bottom <= shown.bottom)
          << frame;
    }
    for (const char* under : {"sldRefreshRate", "chkSizeRND", "sldSpeed", "lblSpeed"}) {
      const RECT u = RectIn(form, C(under));
      const POINT mid{(u.left + u.right) / 2, (u.top + u.bottom) / 2};
      // Skipping invisible children, the panel must be the child hit at each control's centre, so
      // it lies above them.
      HWND hit = ::ChildWindowFromPointEx(form, mid, CWP_SKIPINVISIBLE);
      EXPECT_EQ(hit, panel) << under << " must lie under the panel";
    }
    HWND button = C(c.button);
    auto image = reinterpret_cast<HBITMAP>(::SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm{};
    // BM_GETIMAGE gives the button's bitmap; GetObjectW fills the whole BITMAP only for a valid
    // one.
    ASSERT_EQ(::GetObjectW(image, sizeof bm, &bm), static_cast<int>(sizeof bm)) << c.button;
    EXPECT_EQ(bm.bmWidth, c.width) << c.button;
    EXPECT_EQ(bm.bmHeight, c.height) << c.button;

    Click(button);
    EXPECT_EQ(Record().gidb_bitmap, c.logo);
    // Choosing a logo sends the panel back below the client area.
    EXPECT_EQ(RectIn(form, panel).top, TwipsToPixels(kLogoPanelHidden, DpiOf(form))) << c.button;
    RECT client{};
    ::GetClientRect(form, &client);
    EXPECT_GE(RectIn(form, panel).top, client.bottom);
  }
  // Only the pre-stored gidb_bitmap is in the registry.
  EXPECT_EQ(StoredValueCount(), 1u) << "the choice lives in memory until OK";
}

TEST_F(SettingsDialog, TabSkipsTheLogoPanelWhileItIsOutOfSight) {
  HWND form = Open();
  HWND panel = C("pict_idb");
  // Forty Tabs from the count box, with the focus recorded after each, is enough to pass through
  // the dialog's tab stops.
  auto tab_round = [&] {
    std::vector<HWND> seen;
    ::SetFocus(C("txtSprites"));
    for (int i = 0; i < 40; ++i) {
      PressKey(::GetFocus(), VK_TAB);
      seen.push_back(::GetFocus());
    }
    return seen;
  };
  for (HWND h : tab_round()) {
    EXPECT_TRUE(h == form || ::IsChild(form, h));
    EXPECT_FALSE(::IsChild(panel, h)) << "focus went into the hidden panel";
  }
  Click(C("CmdChangeLogo"));
  const std::vector<HWND> shown = tab_round();
  EXPECT_NE(std::find(shown.begin(), shown.end(), C("Command5")), shown.end()) << "the shown panel takes the focus";
  Click(C("Command5"));
  // Choosing a logo hides the panel and gives the focus back to the button that opened it.
  EXPECT_EQ(::GetFocus(), C("CmdChangeLogo"));
}

TEST_F(SettingsDialog, F1AndQuestionMarkOpenTheAboutBox) {
  struct Case {
    const char* target;  // where the key goes; null: the dialog itself
    bool question_mark;
  };
  const Case cases[] = {{nullptr, false}, {"txtSprites", false}, {"sldRefreshRate", false},
                        {"cmdOK", false}, {"txtSprites", true},  {"chkTracers", true}};
  HWND form = Open();
  for (const Case& c : cases) {
    const std::string what = std::string(c.question_mark ? "? on " : "F1 on ") + (c.target ? c.target : "form");
    HWND target = c.target ? C(c.target) : form;
    const bool tracers = IsChecked(C("chkTracers"));
    // The watcher's timer runs inside the About box's modal loop, records the box and closes it
    // with OK, so the key handling returns.
    ModalWatcher watcher;
    if (c.question_mark) {
      const int end = ::GetWindowTextLengthW(target);
      ::SendMessageW(target, EM_SETSEL, end, end);  // typed at the end of a text box
      TypeChars(target, L"?");
    } else
      PressKey(target, VK_F1);
    ASSERT_EQ(watcher.seen().size(), 1u) << what << "\n" << watcher.Describe();
    const SeenBox& box = watcher.seen()[0];
    EXPECT_EQ(box.owner, form) << what;
    EXPECT_NE(box.title.find(kAboutTitle), std::string::npos) << what << ": " << box.title;
    EXPECT_NE(box.texts.find(kAboutCredit), std::string::npos) << what << ": " << box.texts;
    EXPECT_TRUE(::IsWindow(form)) << what;
    // The key must not also act on the control it was sent to.
    EXPECT_EQ(IsChecked(C("chkTracers")), tracers) << what << ": the key does nothing else";
  }
  // The "?" typed into the count box is inserted after the About box.
  EXPECT_EQ(TextOf(C("txtSprites")), "8?");
  // The leading number stops at "?", so the count stays 8.
  EXPECT_EQ(Record().SpriteCount, 8);
}

TEST_F(SettingsDialog, EnterIsOk) {
  HWND form = Open();
  // Space toggles the focused check box as a click does.
  PressKey(C("chkTracers"), VK_SPACE);
  EXPECT_TRUE(Record().TracersOn);
  PressKey(C("txtSprites"), VK_RETURN);
  // Enter in the count box acts as OK: the dialog closes and the change is written.
  EXPECT_FALSE(::IsWindow(form));
  EXPECT_EQ(Stored("TracersOn").value_or(""), "TRUE");
}

}  // namespace
}  // namespace pellow
