#include "password/password_dialog_win.h"

#include <optional>
#include <string>

#include "common/control_table_win.h"
#include "common/forms_win.h"
#include "common/text_win.h"
#include "common/about_box_win.h"
#include "store/settings.h"
#include "store/settings_store_win.h"

namespace pellow {
namespace {

constexpr wchar_t kPassFormClass[] = L"PellowPassForm";

// clang-format off
enum Id : int {
  kBouton0 = IDOK,
  kBouton1 = IDCANCEL,
  kSaisie0 = kSaisieIds[0],
  kSaisie1 = kSaisieIds[1],
  kSaisie2 = kSaisieIds[2],
  kNumero0 = 210, kAffiche1, kMotdepasse1, kInfo,
};
// clang-format on

constexpr int kMaxPasswordLength = 15;

// Refusals of a new password, shown like "Mauvais mot de passe".
constexpr char kNotStorable[] =
    "Ce mot de passe contient des caractères qui ne peuvent pas être enregistrés. Choisissez-en un autre.";
constexpr char kReadsAsNoPassword[] =
    "Ce mot de passe serait relu comme une absence de mot de passe et ne protégerait rien. Choisissez-en un autre.";

constexpr FontSpec kLabelFont{L"Arial", 9.75, false};
constexpr FontSpec kInfoFont{L"Arial", 8.25, true};
constexpr FontSpec kPasswordFont{L"Arial", 15.75, true};

using K = ControlKind;

// In tab order.
// clang-format off
constexpr ControlDef kPassControls[] = {
    {.kind = K::Label, .name = "Numéro(0)", .id = kNumero0, .caption = "Nouveau mot de passe",
     .left = 120, .top = 600, .width = 2175, .height = 255, .font = &kLabelFont},
    {.kind = K::PasswordBox, .name = "Saisie(0)", .id = kSaisie0,
     .left = 2520, .top = 0, .width = 2535, .height = 480, .font = &kPasswordFont,
     .tooltip = "Tapez ici votre ancien mot de passe !", .border = true, .max_length = kMaxPasswordLength},
    {.kind = K::Label, .name = "Affiche(1)", .id = kAffiche1, .caption = "Ancien mot de passe",
     .left = 120, .top = 120, .width = 2175, .height = 255, .font = &kLabelFont},
    {.kind = K::PasswordBox, .name = "Saisie(1)", .id = kSaisie1,
     .left = 2520, .top = 480, .width = 2535, .height = 480, .font = &kPasswordFont,
     .tooltip = "Tapez ici le nouveau mot de passe !", .border = true, .max_length = kMaxPasswordLength},
    {.kind = K::Label, .name = "Motdepasse(1)", .id = kMotdepasse1, .caption = "Confirmer",
     .left = 120, .top = 1080, .width = 2175, .height = 255, .font = &kLabelFont},
    {.kind = K::PasswordBox, .name = "Saisie(2)", .id = kSaisie2,
     .left = 2520, .top = 960, .width = 2535, .height = 480, .font = &kPasswordFont,
     .tooltip = "Confirmez le nouveau mot de passe !", .border = true, .max_length = kMaxPasswordLength},
    {.kind = K::DefaultButton, .name = "Bouton(0)", .id = kBouton0, .caption = "&OK",
     .left = 4080, .top = 1680, .width = 975, .height = 375, .tooltip = "Vos saisies seront contrôlées !"},
    {.kind = K::Button, .name = "Bouton(1)", .id = kBouton1, .caption = "&Annuler",
     .left = 3000, .top = 1680, .width = 975, .height = 375, .tooltip = "Fin du programme !"},
    {.kind = K::Label, .name = "Info", .id = kInfo,
     .left = 120, .top = 1560, .width = 2655, .height = 495, .font = &kInfoFont},
};
// clang-format on

// The client area is given; frame and caption come on top.
constexpr FormSize kPassSize{kPassFormClientWidthTwips, kPassFormClientHeightTwips, true};

// PassForm's form object. Stand-alone it holds the settings it loaded and
// saves them when it closes; opened for a settings record it works on that
// record, saves nothing, and shows the window it came from again when it
// closes.
class PassDialog : public FormBase {
 public:
  static FormClass Class() { return {.name = kPassFormClass}; }
  PassDialog(HWND return_to, SettingsRecord* edited) : return_to_(return_to), edited_(edited) {}
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  const SettingsRecord& settings() const { return edited_ ? *edited_ : own_; }

 private:
  SettingsRecord& settings() { return edited_ ? *edited_ : own_; }
  HWND Ctl(int id) const { return controls_.ById(id); }
  // Nothing when the code page cannot hold the typed text exactly: such text
  // equals no stored password.
  std::optional<std::string> TypedAnsi(int id) const { return ToAnsiExact(GetText(Ctl(id))); }
  void EnableNewPassword(bool on) const {
    for (int id : {kSaisie1, kSaisie2, kBouton0}) ::EnableWindow(Ctl(id), on);
  }

  void FormLoad();
  void Gate();
  void BoutonClick(int index);
  void FormUnload();

  ControlSet controls_;
  HWND return_to_;          // shown again on close when working on edited_
  SettingsRecord* edited_;  // the record worked on; null: own_, stand-alone
  SettingsRecord own_;
  int old_box_color_ = COLOR_WINDOW;  // background of Saisie(0)
};

void PassDialog::FormLoad() {
  SizeForm(hwnd(), kPassSize, controls_.Dpi());

  if (!edited_) own_ = LoadSettings();
  SetText(Ctl(kInfo), "");
  if (IsEmptyPassword(settings().PassMot)) {
    settings().PassMot.clear();
    ::EnableWindow(Ctl(kSaisie0), FALSE);
    old_box_color_ = COLOR_INACTIVECAPTION;
    EnableNewPassword(true);
  } else {
    ::EnableWindow(Ctl(kSaisie0), TRUE);
    old_box_color_ = COLOR_WINDOW;
    EnableNewPassword(false);
  }
}

// After every change in any of the three boxes: the new password can be typed
// only while the old one is right.
void PassDialog::Gate() {
  if (!::IsWindowEnabled(Ctl(kSaisie0))) return;
  if (TypedAnsi(kSaisie0) == settings().PassMot) {
    EnableNewPassword(true);
    SetText(Ctl(kInfo), "Vous pouvez changer le mot de passe !");
  } else {
    EnableNewPassword(false);
    SetText(Ctl(kInfo), "Saisissez votre ancien mot de passe !");
  }
}

void PassDialog::BoutonClick(int index) {
  HWND hwnd = this->hwnd();
  if (index == 1) {
    ::DestroyWindow(hwnd);
    return;
  }
  // Enter reaches here even while OK is disabled: nothing to confirm then.
  if (!::IsWindowEnabled(Ctl(kBouton0))) return;
  if (GetText(Ctl(kSaisie1)) != GetText(Ctl(kSaisie2))) {
    ShowMessage(hwnd, "Mauvais mot de passe");
    return;
  }
  // What is confirmed must be what the store gives back and the prompt checks.
  const std::optional<std::string> typed = TypedAnsi(kSaisie2);
  if (!typed) {
    ShowMessage(hwnd, kNotStorable);
    return;
  }
  if (ReadsBackAsNoPassword(*typed)) {
    ShowMessage(hwnd, kReadsAsNoPassword);
    return;
  }
  settings().PassMot = *typed;
  ::ShowWindow(hwnd, SW_HIDE);
  ShowMessage(hwnd, "Le mot de passe a été changé avec succès.");
  ::DestroyWindow(hwnd);
}

// Back to the window this dialog was opened from, its record edited; or,
// stand-alone, every setting saved (the program then ends: no window is left).
void PassDialog::FormUnload() {
  if (!edited_) {
    SaveSettings(own_);
    return;
  }
  if (::IsWindow(return_to_)) {
    ::ShowWindow(return_to_, SW_SHOW);
    ::SetForegroundWindow(return_to_);
  }
}

// A "?" typed anywhere opens the About box; the box it was typed into still
// gets it.
void KeyPreview(HWND form, const MSG& msg) {
  if (msg.message == WM_CHAR && msg.wParam == L'?') ShowAboutBox(form);
}

LRESULT PassDialog::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = this->hwnd();
  switch (msg) {
    case WM_CREATE:
      RegisterForm(hwnd, FormHooks{.dialog_keys = true, .key_preview = KeyPreview});
      controls_.Create(hwnd, kPassControls);
      FormLoad();
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (HIWORD(wp) == EN_CHANGE && (id == kSaisie0 || id == kSaisie1 || id == kSaisie2)) {
        Gate();
        return 0;
      }
      if (HIWORD(wp) == BN_CLICKED && (id == kBouton0 || id == kBouton1)) BoutonClick(id == kBouton0 ? 0 : 1);
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:  // a disabled edit box asks for this one
      if (reinterpret_cast<HWND>(lp) == Ctl(kSaisie0)) {
        ::SetBkColor(reinterpret_cast<HDC>(wp), ::GetSysColor(old_box_color_));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(old_box_color_));
      }
      break;
    case WM_ACTIVATE:
      if (controls_.OnActivate(hwnd, wp)) return 0;
      break;
    case DM_GETDEFID: return controls_.DefaultIdAnswer();
    case WM_GETDPISCALEDSIZE:
    case WM_DPICHANGED:  // moved to a monitor of another DPI
      return OnDpiMessage(hwnd, controls_, kPassSize, msg, wp, lp);
    case WM_CLOSE: ::DestroyWindow(hwnd); return 0;
    case WM_DESTROY: FormUnload(); break;
    default: break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

HWND ShowPasswordDialog(HWND owner, SettingsRecord* edited) {
  HWND dialog = PasswordDialogWindow();
  if (!dialog) {
    // Working on a record, the dialog stands in for its hidden owner rather
    // than above it: no owner of its own.
    dialog =
        CreateDialogForm(std::make_unique<PassDialog>(owner, edited), L"Qui tu es toi ?", edited ? nullptr : owner);
  }
  if (!dialog) return nullptr;
  ::ShowWindow(dialog, SW_SHOW);
  ::SetForegroundWindow(dialog);
  return dialog;
}

HWND PasswordDialogWindow() { return OpenFormOfClass(kPassFormClass); }

const SettingsRecord* PasswordDialogRecord(HWND dialog) {
  const auto* form = FormObject<PassDialog>(dialog);
  return form ? &form->settings() : nullptr;
}

}  // namespace pellow
