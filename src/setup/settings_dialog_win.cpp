#include "setup/settings_dialog_win.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "common/control_table_win.h"
#include "common/forms_win.h"
#include "common/text_win.h"
#include "password/password_dialog_win.h"
#include "resources/resource_ids.h"
#include "common/about_box_win.h"
#include "store/numbers.h"
#include "store/settings.h"
#include "store/settings_store_win.h"

namespace pellow {
namespace {

constexpr wchar_t kSetupClass[] = L"PellowSetup";

// clang-format off
enum Id : int {
  kCmdOK = IDOK,
  kCmdCancel = IDCANCEL,
  kFrSettings = 100, kLabel1_0, kPicCount, kTxtSprites, kUdCount, kChkTracers, kCheck1,
  kCheck2, kCommand1, kCmdChangeLogo,
  kFrRefreshRate = 120, kChkRefreshRND, kLabel1_1, kSldRefreshRate, kLabel1_2, kLblRefresh,
  kFrSpriteSize = 130, kChkSizeRND, kLabel1_4, kSldSize, kLabel1_3, kLblSize,
  kFrSpeed = 140, kChkSpeedRND, kLabel1_6, kSldSpeed, kLabel1_5, kLblSpeed,
  kLabel3 = 150,
  kPictIdb = 160, kCommand4, kCommand5, kCommand2, kLabel4, kLabel5,
};
// clang-format on

constexpr FontSpec kSmallArial{L"Arial", 6.75, false};

using K = ControlKind;

// The form, control by control: kind, name, id, caption, container, twips.
// Containers come before what they hold; the order is the tab order.
// clang-format off
constexpr ControlDef kSetupControls[] = {
    {.kind = K::Frame, .name = "fSettings", .id = kFrSettings, .caption = "Images",
     .left = 90, .top = 0, .width = 2355, .height = 1335},
    {.kind = K::Label, .name = "Label1(0)", .id = kLabel1_0, .caption = "Nombre", .container = "fSettings",
     .left = 150, .top = 270, .width = 555, .height = 195},
    {.kind = K::PictureBox, .name = "picCount", .id = kPicCount, .container = "fSettings",
     .left = 840, .top = 210, .width = 675, .height = 315, .border = true, .back_color = COLOR_WINDOW},
    {.kind = K::TextBox, .name = "txtSprites", .id = kTxtSprites, .caption = "10", .container = "picCount",
     .left = 60, .top = 30, .width = 195, .height = 195},
    {.kind = K::UpDown, .name = "udCount", .id = kUdCount, .container = "picCount",
     .left = 360, .top = 0, .width = 240, .height = 255, .buddy = "txtSprites"},
    {.kind = K::CheckBox, .name = "chkTracers", .id = kChkTracers, .caption = "Trainées", .container = "fSettings",
     .left = 120, .top = 630, .width = 1575, .height = 195},
    {.kind = K::CheckBox, .name = "Check1", .id = kCheck1, .caption = "Fond d'écran Transparent",
     .container = "fSettings", .left = 120, .top = 960, .width = 2175, .height = 255,
     .tag = "Fond d'écran masqué"},
    {.kind = K::CheckBox, .name = "Check2", .id = kCheck2, .caption = "Protégé par mot de passe",
     .left = 2640, .top = 120, .width = 2175, .height = 255},
    {.kind = K::Button, .name = "Command1", .id = kCommand1, .caption = "Changer le mot de passe",
     .left = 2640, .top = 480, .width = 2175, .height = 255},
    {.kind = K::Button, .name = "CmdChangeLogo", .id = kCmdChangeLogo, .caption = "Changer de logo",
     .left = 2640, .top = 960, .width = 1575, .height = 255},
    {.kind = K::DefaultButton, .name = "cmdOK", .id = kCmdOK, .caption = "OK",
     .left = 4980, .top = 60, .width = 915, .height = 375},
    {.kind = K::Button, .name = "cmdCancel", .id = kCmdCancel, .caption = "Annuler",
     .left = 4980, .top = 480, .width = 915, .height = 375},

    {.kind = K::Frame, .name = "frRefreshRate", .id = kFrRefreshRate, .caption = "Vitesse de l'animation",
     .left = 90, .top = 1470, .width = 5805, .height = 645},
    {.kind = K::CheckBox, .name = "chkRefreshRND", .id = kChkRefreshRND, .caption = "Aléatoire",
     .container = "frRefreshRate", .left = 150, .top = 270, .width = 1125, .height = 195},
    {.kind = K::Label, .name = "Label1(1)", .id = kLabel1_1, .caption = "Lent", .container = "frRefreshRate",
     .left = 1680, .top = 300, .width = 315, .height = 195},
    {.kind = K::Slider, .name = "sldRefreshRate", .id = kSldRefreshRate, .container = "frRefreshRate",
     .left = 2040, .top = 210, .width = 2625, .height = 330},
    {.kind = K::Label, .name = "Label1(2)", .id = kLabel1_2, .caption = "Rapide", .container = "frRefreshRate",
     .left = 4680, .top = 300, .width = 585, .height = 195},
    {.kind = K::Label, .name = "lblRefresh", .id = kLblRefresh, .container = "frRefreshRate",
     .left = 5280, .top = 240, .width = 360, .height = 255},

    {.kind = K::Frame, .name = "frSpriteSize", .id = kFrSpriteSize, .caption = "Taille des images en %",
     .left = 90, .top = 2160, .width = 5805, .height = 645},
    {.kind = K::CheckBox, .name = "chkSizeRND", .id = kChkSizeRND, .caption = "Aléatoire",
     .container = "frSpriteSize", .left = 150, .top = 270, .width = 1125, .height = 195},
    {.kind = K::Label, .name = "Label1(4)", .id = kLabel1_4, .caption = "Petit", .container = "frSpriteSize",
     .left = 1680, .top = 270, .width = 315, .height = 195},
    {.kind = K::Slider, .name = "sldSize", .id = kSldSize, .container = "frSpriteSize",
     .left = 2040, .top = 210, .width = 2625, .height = 330},
    {.kind = K::Label, .name = "Label1(3)", .id = kLabel1_3, .caption = "Grand", .container = "frSpriteSize",
     .left = 4680, .top = 270, .width = 585, .height = 195},
    {.kind = K::Label, .name = "lblSize", .id = kLblSize, .container = "frSpriteSize",
     .left = 5280, .top = 240, .width = 360, .height = 255},

    {.kind = K::Frame, .name = "frSpeed", .id = kFrSpeed, .caption = "Vitesse des images",
     .left = 90, .top = 2850, .width = 5805, .height = 645},
    {.kind = K::CheckBox, .name = "chkSpeedRND", .id = kChkSpeedRND, .caption = "Aléatoire",
     .container = "frSpeed", .left = 150, .top = 270, .width = 1125, .height = 195},
    {.kind = K::Label, .name = "Label1(6)", .id = kLabel1_6, .caption = "Lent", .container = "frSpeed",
     .left = 1680, .top = 270, .width = 315, .height = 195},
    {.kind = K::Slider, .name = "sldSpeed", .id = kSldSpeed, .container = "frSpeed",
     .left = 2040, .top = 210, .width = 2625, .height = 330},
    {.kind = K::Label, .name = "Label1(5)", .id = kLabel1_5, .caption = "Rapide", .container = "frSpeed",
     .left = 4680, .top = 270, .width = 585, .height = 195},
    {.kind = K::Label, .name = "lblSpeed", .id = kLblSpeed, .container = "frSpeed",
     .left = 5280, .top = 240, .width = 360, .height = 255},

    {.kind = K::Label, .name = "Label3", .id = kLabel3, .caption = "www.talvin.example",
     .left = 120, .top = 3495, .width = 1695, .height = 135, .font = &kSmallArial},

    // The logo panel: it lies below the visible client area until
    // "Changer de logo" slides it over the sliders.
    {.kind = K::PictureBox, .name = "pict_idb", .id = kPictIdb,
     .left = 0, .top = kLogoPanelAtLoad, .width = 6015, .height = 2295, .on_top = true},
    {.kind = K::PictureButton, .name = "Command4", .id = kCommand4, .container = "pict_idb",
     .left = 120, .top = 120, .width = 615, .height = 615, .image = IDB_LOGO_BALL},
    {.kind = K::PictureButton, .name = "Command5", .id = kCommand5, .container = "pict_idb",
     .left = 840, .top = 120, .width = 615, .height = 615, .image = IDB_LOGO_STAR},
    {.kind = K::PictureButton, .name = "Command2", .id = kCommand2, .container = "pict_idb",
     .left = 1560, .top = 120, .width = 615, .height = 615, .image = IDB_LOGO_DIAMOND},
    {.kind = K::Label, .name = "Label4", .id = kLabel4, .caption = "Choisissez le logo que vous désirez afficher.",
     .container = "pict_idb", .left = 120, .top = 840, .width = 5655, .height = 495},
    {.kind = K::Label, .name = "Label5", .id = kLabel5,
     .caption = " Malheureusement, si vous avez un mode d'affichage en 256 couleurs, les divers logos ici présent "
                "auront un affichage de mauvaise qualité... Préférez un affichage 16 bits (65536 couleurs) !",
     .container = "pict_idb", .left = 120, .top = 1320, .width = 5655, .height = 735},
};
// clang-format on

// A slider, the label that shows its value, the setting it edits.
struct SliderGroup {
  int slider;
  int label;
  const char* setting;
  int32_t SettingsRecord::*field;
};
// clang-format off
constexpr SliderGroup kSliders[] = {
    {kSldRefreshRate, kLblRefresh, "RefreshRate", &SettingsRecord::RefreshRate},
    {kSldSize, kLblSize, "SpriteSize", &SettingsRecord::SpriteSize},
    {kSldSpeed, kLblSpeed, "SpriteSpeed", &SettingsRecord::SpriteSpeed},
};
// clang-format on

// An "Aléatoire" box, the slider it disables, the setting it edits.
struct RandomBox {
  int check;
  int slider;
  bool SettingsRecord::*field;
};
// clang-format off
constexpr RandomBox kRandomBoxes[] = {
    {kChkRefreshRND, kSldRefreshRate, &SettingsRecord::RateRandom},
    {kChkSizeRND, kSldSize, &SettingsRecord::SizeRandom},
    {kChkSpeedRND, kSldSpeed, &SettingsRecord::SpeedRandom},
};
// clang-format on

// A logo button and the logo it chooses.
struct LogoButton {
  int button;
  const char* logo;  // decimal text of the resource number
};
constexpr LogoButton kLogoButtons[] = {{kCommand4, "101"}, {kCommand5, "102"}, {kCommand2, "103"}};

// The outer size is given, frame and caption included.
constexpr FormSize kSetupSize{kSetupWidthTwips, kSetupHeightTwips, false};

// frmSSetup's form object: the settings it edits (loaded when it loads, saved
// on OK) and everything else the dialog holds while it is open.
class SetupDialog : public FormBase {
 public:
  static FormClass Class() { return {.name = kSetupClass}; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  const SettingsRecord& settings() const { return settings_; }

 private:
  HWND Ctl(int id) const { return controls_.ById(id); }
  bool Checked(int id) const { return ::SendMessageW(Ctl(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void Check(int id) const { ::SendMessageW(Ctl(id), BM_SETCHECK, BST_CHECKED, 0); }
  void SetNumber(int id, int32_t n) const { SetText(Ctl(id), std::to_string(n)); }

  void ExchangeCheck1CaptionAndTag();
  void FormLoad();
  void SliderMoved(HWND slider);
  void Clicked(int id);
  void OpenPasswordDialog();

  ControlSet controls_;
  SettingsRecord settings_;
  std::wstring check1_tag_;         // the other background caption
  HWND password_dialog_ = nullptr;  // PassForm opened from here, working on settings_
};

void SetupDialog::ExchangeCheck1CaptionAndTag() {
  HWND check1 = Ctl(kCheck1);
  std::wstring caption = GetText(check1);
  ::SetWindowTextW(check1, check1_tag_.c_str());
  check1_tag_ = std::move(caption);
}

void SetupDialog::FormLoad() {
  SizeForm(hwnd(), kSetupSize, controls_.Dpi());
  // The logo panel out of sight is also out of the tab order.
  ::ShowWindow(Ctl(kPictIdb), SW_HIDE);
  settings_ = LoadSettings();

  const NumberRange count = SettingNamed("SpriteCount").range;
  HWND ud = Ctl(kUdCount);
  ::SendMessageW(ud, UDM_SETRANGE32, static_cast<WPARAM>(count.min), count.max);
  // The buddy text follows, and its change handler reads the count back.
  ::SendMessageW(ud, UDM_SETPOS32, 0, settings_.SpriteCount);

  for (const SliderGroup& s : kSliders) {
    const NumberRange range = SettingNamed(s.setting).range;
    HWND slider = Ctl(s.slider);
    ::SendMessageW(slider, TBM_SETRANGEMAX, FALSE, range.max);
    ::SendMessageW(slider, TBM_SETRANGEMIN, FALSE, range.min);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, settings_.*s.field);
    SetNumber(s.label, settings_.*s.field);
  }

  if (settings_.TracersOn) Check(kChkTracers);
  for (const RandomBox& r : kRandomBoxes) {
    if (settings_.*r.field) {
      Check(r.check);
      ::EnableWindow(Ctl(r.slider), FALSE);
    }
  }
  if (settings_.Blank) {
    Check(kCheck1);
    ExchangeCheck1CaptionAndTag();
  }

  if (settings_.PassActif && IsEmptyPassword(settings_.PassMot)) {
    // Protection on without a password: the box stays unchecked, PassActif
    // stays as it was, and the password is no password.
    ::EnableWindow(Ctl(kCommand1), FALSE);
    settings_.PassMot.clear();
  } else if (settings_.PassActif) {
    Check(kCheck2);
    ::EnableWindow(Ctl(kCommand1), TRUE);
  } else {
    ::EnableWindow(Ctl(kCommand1), FALSE);
  }
}

void SetupDialog::SliderMoved(HWND slider) {
  for (const SliderGroup& s : kSliders) {
    if (Ctl(s.slider) != slider) continue;
    settings_.*s.field = static_cast<int32_t>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
    SetNumber(s.label, settings_.*s.field);
  }
}

// The dialog steps aside, keeping its controls and its settings, while PassForm
// changes the password in those settings; PassForm shows it again when it
// closes.
void SetupDialog::OpenPasswordDialog() {
  ::ShowWindow(hwnd(), SW_HIDE);
  password_dialog_ = ShowPasswordDialog(hwnd(), &settings_);
  if (!password_dialog_) {  // no dialog: nothing to wait for
    ::ShowWindow(hwnd(), SW_SHOW);
    ::SetForegroundWindow(hwnd());
  }
}

void SetupDialog::Clicked(int id) {
  switch (id) {
    case kChkTracers: settings_.TracersOn = Checked(kChkTracers); return;
    case kCheck1:
      ExchangeCheck1CaptionAndTag();
      settings_.Blank = Checked(kCheck1);
      return;
    case kCheck2:
      settings_.PassActif = Checked(kCheck2);
      ::EnableWindow(Ctl(kCommand1), settings_.PassActif);
      return;
    case kCmdChangeLogo:
      MoveControlTop(Ctl(kPictIdb), kLogoPanelShown);
      ::ShowWindow(Ctl(kPictIdb), SW_SHOW);
      return;
    case kCommand1: OpenPasswordDialog(); return;
    case kCmdOK:
      SaveSettings(settings_);
      ::DestroyWindow(hwnd());
      return;
    case kCmdCancel: ::DestroyWindow(hwnd()); return;
    default: break;
  }
  for (const RandomBox& r : kRandomBoxes) {
    if (r.check != id) continue;
    settings_.*r.field = Checked(r.check);
    ::EnableWindow(Ctl(r.slider), !(settings_.*r.field));
    return;
  }
  for (const LogoButton& b : kLogoButtons) {
    if (b.button != id) continue;
    settings_.gidb_bitmap = RoundToInt32(LeadingNumber(b.logo));
    MoveControlTop(Ctl(kPictIdb), kLogoPanelHidden);
    ::ShowWindow(Ctl(kPictIdb), SW_HIDE);
    ::SetFocus(Ctl(kCmdChangeLogo));  // the focus leaves the panel with it
    return;
  }
}

// F1 anywhere, or a "?" typed anywhere, opens the About box; the key then
// goes on to the focused control.
void KeyPreview(HWND form, const MSG& msg) {
  if ((msg.message == WM_KEYDOWN && msg.wParam == VK_F1) || (msg.message == WM_CHAR && msg.wParam == L'?'))
    ShowAboutBox(form);
}

LRESULT SetupDialog::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = this->hwnd();
  switch (msg) {
    case WM_CREATE: {
      RegisterForm(hwnd, FormHooks{.dialog_keys = true, .key_preview = KeyPreview});
      controls_.Create(hwnd, kSetupControls);
      const ControlDef* check1 = controls_.DefOf("Check1");
      check1_tag_ = Widen(check1 ? check1->tag : "");
      FormLoad();
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kTxtSprites && HIWORD(wp) == EN_CHANGE) {
        settings_.SpriteCount = RoundToInt32(LeadingNumber(ToAnsi(GetText(Ctl(kTxtSprites)))));
        return 0;
      }
      if (HIWORD(wp) == BN_CLICKED) Clicked(LOWORD(wp));
      return 0;
    case WM_HSCROLL:
      if (lp) SliderMoved(reinterpret_cast<HWND>(lp));
      return 0;
    case WM_ACTIVATE:
      if (controls_.OnActivate(hwnd, wp)) return 0;
      break;
    case DM_GETDEFID: return controls_.DefaultIdAnswer();
    case WM_GETDPISCALEDSIZE:
    case WM_DPICHANGED:  // moved to a monitor of another DPI
      return OnDpiMessage(hwnd, controls_, kSetupSize, msg, wp, lp);
    case WM_CLOSE:  // the close box: like Annuler
      ::DestroyWindow(hwnd);
      return 0;
    case WM_SHOWWINDOW:
      if (wp) password_dialog_ = nullptr;  // back from PassForm, which is closing
      break;
    case WM_DESTROY:
      // A PassForm still open works on settings_, which go with this object:
      // it closes first (it is hidden from the user only by code, never by a
      // click, so this happens only when the dialog is destroyed from outside).
      if (::IsWindow(password_dialog_)) ::DestroyWindow(std::exchange(password_dialog_, nullptr));
      break;
    default: break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

HWND ShowSettingsDialog(HWND owner) {
  HWND dialog = OpenFormOfClass(kSetupClass);
  if (!dialog) dialog = CreateDialogForm(std::make_unique<SetupDialog>(), L"Propriétés", owner);
  if (!dialog) return nullptr;
  ::ShowWindow(dialog, SW_SHOW);
  ::SetForegroundWindow(dialog);
  return dialog;
}

const SettingsRecord* SettingsDialogRecord(HWND dialog) {
  const auto* form = FormObject<SetupDialog>(dialog);
  return form ? &form->settings() : nullptr;
}

}  // namespace pellow
