#include "common/control_table_win.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>

#include "common/text_win.h"

namespace pellow {
namespace {

constexpr wchar_t kPictureBoxClass[] = L"PellowPictureBox";
constexpr wchar_t kControlSetProp[] = L"PellowControlSet";

int Dpi(int axis) {
  WindowDC screen = WindowDC::Client(nullptr);
  int dpi = screen ? ::GetDeviceCaps(screen.get(), axis) : 96;
  return dpi > 0 ? dpi : 96;
}

// A picture box paints its background colour and hands its controls'
// notifications to its parent.
LRESULT CALLBACK PictureBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      if (HWND parent = ::GetParent(hwnd)) return ::SendMessageW(parent, msg, wp, lp);
      break;
    case WM_ERASEBKGND: {
      RECT r{};
      ::GetClientRect(hwnd, &r);
      int color = static_cast<int>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      ::FillRect(reinterpret_cast<HDC>(wp), &r, ::GetSysColorBrush(color));
      return 1;
    }
    default: break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterPictureBoxClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = PictureBoxProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kPictureBoxClass;
  registered = ::RegisterClassW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

struct WindowShape {
  const wchar_t* cls;
  DWORD style;
  DWORD ex_style;
};

WindowShape ShapeOf(const ControlDef& d) {
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  const DWORD edge = d.border ? WS_EX_CLIENTEDGE : 0;
  switch (d.kind) {
    case ControlKind::Frame: return {WC_BUTTONW, child | BS_GROUPBOX, 0};
    case ControlKind::PictureBox:
      return {kPictureBoxClass, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT | edge};
    case ControlKind::Label: return {WC_STATICW, child | SS_LEFT, 0};
    case ControlKind::CheckBox: return {WC_BUTTONW, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::Button: return {WC_BUTTONW, child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::DefaultButton: return {WC_BUTTONW, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    case ControlKind::PictureButton: return {WC_BUTTONW, child | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, 0};
    case ControlKind::TextBox: return {WC_EDITW, child | WS_TABSTOP | ES_AUTOHSCROLL, edge};
    case ControlKind::PasswordBox: return {WC_EDITW, child | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, edge};
    case ControlKind::UpDown:
      return {UPDOWN_CLASSW, child | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0};
    case ControlKind::Slider: return {TRACKBAR_CLASSW, child | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS, 0};
  }
  return {WC_STATICW, child, 0};
}

}  // namespace

int TwipsToPixelsX(int twips) { return ::MulDiv(twips, Dpi(LOGPIXELSX), 1440); }
int TwipsToPixelsY(int twips) { return ::MulDiv(twips, Dpi(LOGPIXELSY), 1440); }

void ControlSet::Create(HWND form, std::span<const ControlDef> table) {
  if (!controls_.empty()) return;
  RegisterPictureBoxClass();
  ::SetPropW(form, kControlSetProp, this);
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  auto make_font = [this](const FontSpec& wanted) -> HFONT {
    LOGFONTW lf{};
    lf.lfHeight = -::MulDiv(static_cast<int>(std::lround(wanted.points * 100)), Dpi(LOGPIXELSY), 7200);
    lf.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    ::lstrcpynW(lf.lfFaceName, wanted.face, LF_FACESIZE);
    UniqueFont created(::CreateFontIndirectW(&lf));
    if (!created) return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    fonts_.push_back(std::move(created));
    return fonts_.back().get();
  };
  HFONT dialog_font = make_font(kDialogFont);

  // Where each created control puts the controls it holds: the parent window
  // and that parent's origin in twips.
  struct Place {
    HWND parent;
    int x, y;
  };
  std::vector<Place> places;
  places.reserve(table.size());
  std::vector<HWND> frames;

  for (const ControlDef& d : table) {
    Place in{form, 0, 0};
    if (d.container) {
      for (size_t i = 0; i < controls_.size(); ++i) {
        if (std::strcmp(controls_[i].def->name, d.container) != 0) continue;
        const ControlDef& c = *controls_[i].def;
        if (c.kind == ControlKind::PictureBox)
          in = {controls_[i].hwnd, 0, 0};
        else  // a frame: beside it, at its offset
          in = {places[i].parent, places[i].x + c.left, places[i].y + c.top};
        break;
      }
    }
    const WindowShape shape = ShapeOf(d);
    const int x = in.x + d.left, y = in.y + d.top;
    const int px = TwipsToPixelsX(x), py = TwipsToPixelsY(y);
    const int pw = TwipsToPixelsX(x + d.width) - px, ph = TwipsToPixelsY(y + d.height) - py;
    const std::wstring caption = Widen(d.caption ? d.caption : "");
    HWND h = ::CreateWindowExW(shape.ex_style, shape.cls, caption.c_str(), shape.style, px, py, pw, ph, in.parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(d.id)), instance, nullptr);
    controls_.push_back({&d, h});
    places.push_back(in);
    if (!h) continue;

    HFONT font = d.font ? make_font(*d.font) : dialog_font;
    ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    switch (d.kind) {
      case ControlKind::PictureBox: ::SetWindowLongPtrW(h, GWLP_USERDATA, d.back_color); break;
      case ControlKind::Frame: frames.push_back(h); break;
      case ControlKind::PasswordBox: ::SendMessageW(h, EM_SETPASSWORDCHAR, L'*', 0); break;
      case ControlKind::PictureButton: {
        UniqueBitmap bitmap(static_cast<HBITMAP>(
            ::LoadImageW(instance, MAKEINTRESOURCEW(d.image), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
        if (bitmap) {
          ::SendMessageW(h, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
          bitmaps_.push_back(std::move(bitmap));
        }
        break;
      }
      case ControlKind::UpDown:
        if (d.buddy)
          if (HWND buddy = (*this)[d.buddy]) ::SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
        break;
      default: break;
    }
    if (d.max_length > 0) ::SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(d.max_length), 0);

    if (d.tooltip) {
      if (!tooltips_) {
        tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                                      instance, nullptr);
      }
      std::wstring tip = Widen(d.tooltip);
      TTTOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = form;
      ti.uId = reinterpret_cast<UINT_PTR>(h);
      ti.lpszText = tip.data();
      ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }

  // Frames below everything, raised controls above everything.
  for (HWND f : frames) ::SetWindowPos(f, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (const Entry& e : controls_)
    if (e.def->on_top && e.hwnd)
      ::SetWindowPos(e.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND ControlSet::operator[](std::string_view name) const {
  for (const Entry& e : controls_)
    if (name == e.def->name) return e.hwnd;
  return nullptr;
}

HWND ControlSet::ById(int id) const {
  for (const Entry& e : controls_)
    if (e.def->id == id) return e.hwnd;
  return nullptr;
}

const ControlDef* ControlSet::DefOf(std::string_view name) const {
  for (const Entry& e : controls_)
    if (name == e.def->name) return e.def;
  return nullptr;
}

LRESULT ControlSet::DefaultIdAnswer() const {
  for (const Entry& e : controls_)
    if (e.def->kind == ControlKind::DefaultButton) return MAKELRESULT(e.def->id, DC_HASDEFID);
  return 0;
}

bool ControlSet::OnActivate(HWND form, WPARAM wparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(form, focus)) last_focus_ = focus;
    return false;
  }
  HWND target = nullptr;
  if (last_focus_ && ::IsWindow(last_focus_) && ::IsChild(form, last_focus_) && ::IsWindowEnabled(last_focus_))
    target = last_focus_;
  for (size_t i = 0; !target && i < controls_.size(); ++i) {
    HWND h = controls_[i].hwnd;
    if (h && (::GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) && ::IsWindowEnabled(h)) target = h;
  }
  if (!target) return false;
  ::SetFocus(target);
  return true;
}

HWND ControlNamed(HWND form, std::string_view name) {
  if (!form || !::IsWindow(form)) return nullptr;
  auto* set = static_cast<const ControlSet*>(::GetPropW(form, kControlSetProp));
  return set ? (*set)[name] : nullptr;
}

void MoveControlTop(HWND control, int top_twips) {
  RECT r{};
  ::GetWindowRect(control, &r);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  ::SetWindowPos(control, nullptr, r.left, TwipsToPixelsY(top_twips), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace pellow
