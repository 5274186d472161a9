// frmLogin: "Login", the exit password prompt. The right password disarms the
// start-up guard and ends the saver; a wrong one is refused in the prompt;
// Annuler, the close box, Esc or ten seconds without success close it and the
// saver goes on.
#include "password/login_win.h"

#include "common/control_table_win.h"
#include "common/forms_win.h"
#include "common/handles_win.h"
#include "common/text_win.h"
#include "store/guard_win.h"
#include "saver/saver_window_win.h"
#include "store/globals.h"

namespace pellow {
namespace {

constexpr wchar_t kClassName[] = L"PellowLogin";
constexpr UINT_PTR Timer2 = 1;
constexpr UINT kTimer2Ms = 10000;

constexpr int kIdLabel = 100;
constexpr int kIdPassword = 101;
constexpr int kIdMessage = 102;

// The prompt's controls, laid out in twips (1440 to the inch).
constexpr ControlDef kControls[] = {
    {.kind = ControlKind::Label, .name = "lblLabels", .id = kIdLabel, .caption = "&Mot de passe:", .left = 105,
     .top = 165, .width = 1260, .height = 270},
    {.kind = ControlKind::PasswordBox, .name = "txtPassword", .id = kIdPassword, .left = 1395, .top = 120,
     .width = 2325, .height = 330, .border = true},
    {.kind = ControlKind::Label, .name = "Label1", .id = kIdMessage, .left = 105, .top = 570, .width = 3615,
     .height = 300},
    {.kind = ControlKind::DefaultButton, .name = "cmdOK", .id = IDOK, .caption = "OK", .left = 495, .top = 1005,
     .width = 1140, .height = 390},
    {.kind = ControlKind::Button, .name = "cmdCancel", .id = IDCANCEL, .caption = "Annuler", .left = 2100,
     .top = 1005, .width = 1140, .height = 390},
};
constexpr int kClientWidth = 3855;
constexpr int kClientHeight = 1575;
constexpr FormSize kLoginSize{kClientWidth, kClientHeight, true};

// Keeps the window where it is and puts it above (on) or among (off) the
// ordinary windows; on also shows it.
void SetTopmost(HWND hwnd, bool on) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  if (on) {
    ::SetWindowPos(hwnd, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
  } else {
    ::SetWindowPos(hwnd, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
  }
}

class LoginForm : public FormBase {
 public:
  LoginForm() = default;
  ~LoginForm();
  static FormClass Class() { return {.name = kClassName}; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  bool ending_saver() const { return ending_saver_; }
  static void KeyPreview(HWND form, const MSG& msg);

 private:
  void OnLoad();
  void cmdOK_Click();
  void cmdCancel_Click();
  void Timer2_Timer();
  void OnUnload();
  void FitToDpi();
  HWND Control(int id) const { return ::GetDlgItem(hwnd(), id); }

  ControlSet controls_;
  bool ending_saver_ = false;
  // Alt was already down when the prompt opened (Alt+F4 on the saver opens
  // it): the F4 of that same press must not close it at once.
  bool alt_held_from_saver_ = false;
};

LoginForm* g_login = nullptr;

LoginForm::~LoginForm() {
  if (g_login == this) g_login = nullptr;
}

bool g_succeeded = false;

LRESULT LoginForm::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      g_login = this;
      RegisterForm(hwnd(), FormHooks{true, &LoginForm::KeyPreview});
      OnLoad();
      return 0;
    case WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == 0) {
        if (LOWORD(wp) == IDOK) cmdOK_Click();
        else if (LOWORD(wp) == IDCANCEL) cmdCancel_Click();
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_CLOSE && alt_held_from_saver_) return 0;
      break;
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_TIMER:
      if (wp == Timer2) Timer2_Timer();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) ::SetFocus(Control(kIdPassword));
      return 0;
    case WM_GETDPISCALEDSIZE:
    case WM_DPICHANGED:  // moved to a monitor of another DPI
      return OnDpiMessage(hwnd(), controls_, kLoginSize, msg, wp, lp);
    case WM_DESTROY:
      OnUnload();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd(), msg, wp, lp);
}

void LoginForm::KeyPreview(HWND, const MSG& msg) {
  if (g_login && (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && msg.wParam == VK_MENU)
    g_login->alt_held_from_saver_ = false;
}

void LoginForm::OnLoad() {
  g_succeeded = false;
  alt_held_from_saver_ = ::GetKeyState(VK_MENU) < 0;
  controls_.Create(hwnd(), kControls);
  FitToDpi();
  ::SetTimer(hwnd(), Timer2, kTimer2Ms, nullptr);
  SetText(Control(kIdMessage), "");
  SetTopmost(hwnd(), true);
  if (RunMode == kRunModeFullScreen) ::ShowCursor(TRUE);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  ::SetForegroundWindow(hwnd());
  ::SetFocus(Control(kIdPassword));
}

// The prompt was sized for the system's DPI before it existed; laid out for
// the monitor it is on, it keeps its centre.
void LoginForm::FitToDpi() {
  const SIZE size = OuterSize(hwnd(), kLoginSize, controls_.Dpi());
  RECT r{};
  ::GetWindowRect(hwnd(), &r);
  if (r.right - r.left == size.cx && r.bottom - r.top == size.cy) return;
  ::SetWindowPos(hwnd(), nullptr, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void LoginForm::cmdOK_Click() {
  // Text the code page cannot hold exactly matches nothing.
  const std::optional<std::string> typed = ToAnsiExact(GetText(Control(kIdPassword)));
  if (typed && !typed->empty() && *typed == Settings.PassMot) {
    ending_saver_ = true;
    SetStartupGuard(false);
    if (RunMode == kRunModeFullScreen) UnloadSaverWindow();
    g_succeeded = true;
    ::DestroyWindow(hwnd());  // this object is gone from here on
    if (IntrusionSeen == "oui") ShowMessage(nullptr, "Une personne a tenté de violer le système");
    return;
  }
  SetText(Control(kIdMessage), "Mot de passe invalide, réessayez!");
  HWND box = Control(kIdPassword);
  ::SetFocus(box);
  ::SendMessageW(box, EM_SETSEL, 0, -1);
}

void LoginForm::cmdCancel_Click() {
  g_succeeded = false;
  SetTopmost(hwnd(), false);
  ::DestroyWindow(hwnd());
  ::MessageBeep(MB_OK);
}

void LoginForm::Timer2_Timer() {
  g_succeeded = false;
  SetTopmost(hwnd(), false);
  ::DestroyWindow(hwnd());
}

void LoginForm::OnUnload() {
  // The cursor hides again over a saver that goes on; once the saver is gone
  // it stays visible (for the intrusion message, say).
  HWND saver = SaverWindow();
  if (RunMode == kRunModeFullScreen && saver != nullptr) ::ShowCursor(FALSE);
  SetTopmost(hwnd(), false);
  ::KillTimer(hwnd(), Timer2);
  // The keyboard goes back to the saver, so the next key opens the prompt again.
  if (RunMode == kRunModeFullScreen && saver != nullptr) ::SetForegroundWindow(saver);
}

}  // namespace

void ShowLogin() {
  if (g_login) {
    HWND h = g_login->hwnd();
    ::ShowWindow(h, SW_SHOW);
    ::SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(h);
    return;
  }
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exstyle = WS_EX_DLGMODALFRAME;
  const SIZE size = OuterSize(kLoginSize, style, exstyle, SystemDpi());
  const int w = size.cx, h = size.cy;
  // In the middle of the primary monitor.
  const int x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  const int y = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  CreateForm(std::make_unique<LoginForm>(), FormPlacement{exstyle, style, x, y, w, h}, L"Login");
}

HWND LoginWindow() { return g_login ? g_login->hwnd() : nullptr; }

bool LoginSucceeded() { return g_succeeded; }

void DismissLogin() {
  if (!g_login || g_login->ending_saver()) return;
  g_succeeded = false;
  ::DestroyWindow(g_login->hwnd());
}

}  // namespace pellow
