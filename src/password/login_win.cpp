// frmLogin: "Login", the exit password prompt. The right password disarms the
// start-up guard and ends the saver; a wrong one is refused in the prompt;
// Annuler, the close box, Esc or ten seconds without success close it and the
// saver goes on.
#include "password/login_win.h"

#include <cwchar>
#include <memory>
#include <utility>

#include "common/control_table_win.h"
#include "common/forms_win.h"
#include "common/handles_win.h"
#include "common/text_win.h"
#include "store/guard_win.h"

namespace pellow {
namespace {

constexpr wchar_t kClassName[] = L"PellowLogin";
constexpr UINT_PTR Timer2 = 1;
constexpr UINT kTimer2Ms = 10000;

constexpr int kIdLabel = 100;
constexpr int kIdPassword = 101;
constexpr int kIdMessage = 102;

// The prompt's controls, laid out in twips (1440 to the inch).
// clang-format off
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
// clang-format on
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
  LoginForm(HWND saver, LoginParams params) : saver_(saver), params_(std::move(params)) {}
  // The saver knows its prompt until the prompt's window is gone for good.
  ~LoginForm() {
    if (params_.closed) params_.closed();
  }
  static FormClass Class() { return {.name = kClassName}; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  bool ending_saver() const { return ending_saver_; }
  static void KeyPreview(HWND form, const MSG& msg);
  // The prompt of a window of its class, or null.
  static LoginForm* Of(HWND prompt);

 private:
  void OnLoad();
  void cmdOK_Click();
  void cmdCancel_Click();
  void Timer2_Timer();
  void OnUnload();
  void FitToDpi();
  HWND Control(int id) const { return ::GetDlgItem(hwnd(), id); }

  HWND saver_;
  LoginParams params_;
  ControlSet controls_;
  bool ending_saver_ = false;  // the right password was typed
  bool saver_gone_ = false;    // and the saver was told to unload
  // Alt was already down when the prompt opened (Alt+F4 on the saver opens
  // it): the F4 of that same press must not close it at once.
  bool alt_held_from_saver_ = false;
};

LoginForm* LoginForm::Of(HWND prompt) {
  wchar_t cls[32] = {};
  if (!prompt || !::GetClassNameW(prompt, cls, 32) || std::wcscmp(cls, kClassName) != 0) return nullptr;
  return reinterpret_cast<LoginForm*>(::GetWindowLongPtrW(prompt, GWLP_USERDATA));
}

LRESULT LoginForm::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      RegisterForm(hwnd(), FormHooks{true, &LoginForm::KeyPreview});
      if (params_.opened) params_.opened(hwnd());
      OnLoad();
      return 0;
    case WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED || HIWORD(wp) == 0) {
        if (LOWORD(wp) == IDOK)
          cmdOK_Click();
        else if (LOWORD(wp) == IDCANCEL)
          cmdCancel_Click();
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_CLOSE && alt_held_from_saver_) return 0;
      break;
    case DM_GETDEFID: return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_TIMER:
      if (wp == Timer2) Timer2_Timer();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) ::SetFocus(Control(kIdPassword));
      return 0;
    case WM_GETDPISCALEDSIZE:
    case WM_DPICHANGED:  // moved to a monitor of another DPI
      return OnDpiMessage(hwnd(), controls_, kLoginSize, msg, wp, lp);
    case WM_DESTROY: OnUnload(); return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd(), msg, wp, lp);
}

void LoginForm::KeyPreview(HWND form, const MSG& msg) {
  LoginForm* login = Of(form);
  if (login && (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && msg.wParam == VK_MENU)
    login->alt_held_from_saver_ = false;
}

void LoginForm::OnLoad() {
  alt_held_from_saver_ = ::GetKeyState(VK_MENU) < 0;
  controls_.Create(hwnd(), kControls);
  FitToDpi();
  ::SetTimer(hwnd(), Timer2, kTimer2Ms, nullptr);
  SetText(Control(kIdMessage), "");
  SetTopmost(hwnd(), true);
  if (params_.full_screen) ::ShowCursor(TRUE);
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
  if (typed && !typed->empty() && *typed == params_.password) {
    ending_saver_ = true;
    SetStartupGuard(false);
    const bool intrusion_seen = params_.intrusion_seen;
    if (params_.full_screen) {
      saver_gone_ = true;
      std::function<void()> unload = std::move(params_.unload_saver);
      params_.closed = nullptr;
      if (unload) unload();
    }
    ::DestroyWindow(hwnd());  // this object is gone from here on
    if (intrusion_seen) ShowMessage(nullptr, "Une personne a tenté de violer le système");
    return;
  }
  SetText(Control(kIdMessage), "Mot de passe invalide, réessayez!");
  HWND box = Control(kIdPassword);
  ::SetFocus(box);
  ::SendMessageW(box, EM_SETSEL, 0, -1);
}

void LoginForm::cmdCancel_Click() {
  SetTopmost(hwnd(), false);
  ::DestroyWindow(hwnd());
  ::MessageBeep(MB_OK);
}

void LoginForm::Timer2_Timer() {
  SetTopmost(hwnd(), false);
  ::DestroyWindow(hwnd());
}

void LoginForm::OnUnload() {
  // The cursor hides again over a saver that goes on; once the saver is gone
  // it stays visible (for the intrusion message, say).
  const bool over_saver = params_.full_screen && !saver_gone_;
  if (over_saver) ::ShowCursor(FALSE);
  SetTopmost(hwnd(), false);
  ::KillTimer(hwnd(), Timer2);
  // The keyboard goes back to the saver, so the next key opens the prompt again.
  if (over_saver) ::SetForegroundWindow(saver_);
}

}  // namespace

HWND OpenLogin(HWND saver, LoginParams params) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exstyle = WS_EX_DLGMODALFRAME;
  const SIZE size = OuterSize(kLoginSize, style, exstyle, SystemDpi());
  const int w = size.cx, h = size.cy;
  // In the middle of the primary monitor.
  const int x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  const int y = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  return CreateForm(std::make_unique<LoginForm>(saver, std::move(params)), FormPlacement{exstyle, style, x, y, w, h},
                    L"Login");
}

void RaiseLogin(HWND prompt) {
  if (!LoginForm::Of(prompt)) return;
  ::ShowWindow(prompt, SW_SHOW);
  ::SetWindowPos(prompt, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetForegroundWindow(prompt);
}

void DismissLogin(HWND prompt) {
  LoginForm* login = LoginForm::Of(prompt);
  if (!login || login->ending_saver()) return;
  ::DestroyWindow(prompt);
}

}  // namespace pellow
