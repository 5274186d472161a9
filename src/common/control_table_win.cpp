/*
 * Builds a form's child windows from a static table of ControlDef and finds them again by name, id
 * or handle. Create walks the table in order, places each control in pixels converted from twips
 * at the form's DPI, gives it a font shared among equal specs, and adds tooltips. A picture box is
 * a real parent window; a frame only adds its offset, and its contents stay siblings of it. The
 * set stores itself as a property on the form, so ControlNamed and MoveControlTop reach it from a
 * handle. LayOut and OnDpiMessage re-place everything when the DPI changes.
 */
#include "common/control_table_win.h"

#include <commctrl.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "common/forms_win.h"
#include "common/text_win.h"

namespace pellow {
namespace {

constexpr wchar_t kPictureBoxClass[] = L"PellowPictureBox";
// Create stores a raw pointer to the ControlSet under this name, so the set must stay at the same
// address while lookups through the form can run.
constexpr wchar_t kControlSetProp[] = L"PellowControlSet";

// A name or id the code asks for that the form's table does not have: a slip
// in the program, told to the debugger.
void ReportUnknownControl(std::string_view what) {
  // ReportUnknownControl("\"Ok\"") sends: Pellow: no control "Ok" in the form's table.
  std::string message = "Pellow: no control ";
  message += what;
  message += " in the form's table\n";
  ::OutputDebugStringA(message.c_str());
}

// A function of user32 that older systems lack (null there).
template <typename Fn>
Fn User32Function(const char* name) {
  // GetModuleHandleW only finds a module that is already loaded and never loads one; a null here
  // makes callers take their fallback.
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  if (!user32) return nullptr;
  // Through void*: a FARPROC and Fn differ in signature on purpose.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

bool SameFont(const FontSpec& a, const FontSpec& b) {
  // Faces compare by content rather than by pointer, so two specs with equal fields share one
  // font.
  return a.points == b.points && a.bold == b.bold && std::wcscmp(a.face, b.face) == 0;
}

// A picture box paints its background colour and hands its controls'
// notifications to its parent.
LRESULT CALLBACK PictureBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Because a picture box is a real parent, its children's notifications would stop here.
  // Forwarding them, and returning the parent's answer such as a WM_CTLCOLOR brush, lets the form
  // handle them like those of its direct children.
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
      // Create stores back_color here, and GetSysColorBrush takes it as a system colour index, not
      // an RGB value; the brush belongs to the system and is not freed.
      int color = static_cast<int>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      ::FillRect(reinterpret_cast<HDC>(wp), &r, ::GetSysColorBrush(color));
      // Nonzero tells the system that the background is already erased.
      return 1;
    }
    default: break;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

struct WindowShape {
  const wchar_t* cls;
  DWORD style;
  DWORD ex_style;
};

WindowShape ShapeOf(const ControlDef& d) {
  // WS_CLIPSIBLINGS keeps siblings from painting over each other where a frame overlaps its
  // contents.
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  const DWORD edge = d.border ? WS_EX_CLIENTEDGE : 0;
  switch (d.kind) {
    case ControlKind::Frame: return {WC_BUTTONW, child | BS_GROUPBOX, 0};
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation tab into the picture box's children.
    case ControlKind::PictureBox: return {kPictureBoxClass, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT | edge};
    case ControlKind::Label: return {WC_STATICW, child | SS_LEFT, 0};
    case ControlKind::CheckBox: return {WC_BUTTONW, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::Button: return {WC_BUTTONW, child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::DefaultButton: return {WC_BUTTONW, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    case ControlKind::PictureButton: return {WC_BUTTONW, child | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, 0};
    case ControlKind::TextBox: return {WC_EDITW, child | WS_TABSTOP | ES_AUTOHSCROLL, edge};
    case ControlKind::PasswordBox: return {WC_EDITW, child | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, edge};
    // The up-down writes its position into its buddy as a plain integer, without thousands
    // separators.
    case ControlKind::UpDown: return {UPDOWN_CLASSW, child | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0};
    case ControlKind::Slider: return {TRACKBAR_CLASSW, child | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS, 0};
  }
  // Reached only for a kind value outside the enumeration: a plain static.
  return {WC_STATICW, child, 0};
}

}  // namespace

int SystemDpi() {
  WindowDC screen = WindowDC::Client(nullptr);
  // Falls back to kStandardDpi when the screen DC is missing or reports a non-positive value.
  const int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : kStandardDpi;
  return dpi > 0 ? dpi : kStandardDpi;
}

int WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  if (window) {
    // GetDpiForWindow is looked up at run time; a null window, a missing function or a zero result
    // fall back to the system DPI.
    if (auto get_dpi = User32Function<GetDpiForWindowFn>("GetDpiForWindow")) {
      const UINT dpi = get_dpi(window);
      if (dpi > 0) return static_cast<int>(dpi);
    }
  }
  return SystemDpi();
}

SIZE OuterSize(const FormSize& size, DWORD style, DWORD ex_style, int dpi) {
  RECT r{0, 0, TwipsToPixels(size.width, dpi), TwipsToPixels(size.height, dpi)};
  // With a client size the frame and caption are added: at the given DPI when
  // AdjustWindowRectExForDpi exists and succeeds, otherwise with AdjustWindowRectEx's system
  // metrics. FALSE means there is no menu.
  if (size.client) {
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    auto adjust = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&r, style, FALSE, ex_style, static_cast<UINT>(dpi)))
      ::AdjustWindowRectEx(&r, style, FALSE, ex_style);
  }
  return {r.right - r.left, r.bottom - r.top};
}

SIZE OuterSize(HWND form, const FormSize& size, int dpi) {
  // The form's real styles are read so that the added frame matches the window.
  return OuterSize(size, static_cast<DWORD>(::GetWindowLongW(form, GWL_STYLE)),
                   static_cast<DWORD>(::GetWindowLongW(form, GWL_EXSTYLE)), dpi);
}

void SizeForm(HWND form, const FormSize& size, int dpi) {
  const SIZE s = OuterSize(form, size, dpi);
  ::SetWindowPos(form, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ControlSet::Place ControlSet::PlaceOf(int container) const {
  // -1 means directly on the form, at its origin. A picture box restarts offsets at 0 because
  // child coordinates are relative to it.
  if (container < 0) return {form_, 0, 0};
  const Entry& c = controls_[static_cast<size_t>(container)];
  if (c.def->kind == ControlKind::PictureBox) return {c.hwnd, 0, 0};
  // A frame: its controls lie beside it, at its offset.
  const Place frame = PlaceOf(c.container);
  // The frame's top comes from its entry, which MoveTop may have changed, while its left always
  // comes from the table.
  return {frame.parent, frame.x + c.def->left, frame.y + c.top};
}

PixelRect ControlSet::PixelsOf(const Entry& e) const {
  const Place in = PlaceOf(e.container);
  return TwipsToPixels(TwipsRect{in.x + e.def->left, in.y + e.top, e.def->width, e.def->height}, dpi_);
}

HFONT ControlSet::FontFor(const FontSpec& wanted) {
  // A linear search, since a form has few fonts; LayOut empties this cache, so fonts made at an
  // older DPI are never reused.
  for (const MadeFont& f : fonts_)
    if (SameFont(*f.face, wanted)) return f.font.get();
  LOGFONTW lf{};
  lf.lfHeight = FontHeightForDpi(wanted.points, dpi_);
  lf.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  ::lstrcpynW(lf.lfFaceName, wanted.face, LF_FACESIZE);
  UniqueFont created(::CreateFontIndirectW(&lf));
  // The stock font is not owned or cached, so a later request tries CreateFontIndirectW again.
  if (!created) return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  // The cache keeps a pointer to `wanted`, not a copy, so that spec must stay alive as long as the
  // cache.
  fonts_.push_back({&wanted, std::move(created)});
  return fonts_.back().font.get();
}

void ControlSet::Create(HWND form, std::span<const ControlDef> table) { Create(form, table, WindowDpi(form)); }

void ControlSet::Create(HWND form, std::span<const ControlDef> table, int dpi) {
  // A second Create does nothing once any control has been recorded, so existing handles and fonts
  // are kept.
  if (!controls_.empty()) return;
  RegisterFormClass(FormClass{.name = kPictureBoxClass}, PictureBoxProc);
  ::SetPropW(form, kControlSetProp, this);
  form_ = form;
  dpi_ = dpi > 0 ? dpi : SystemDpi();
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  std::vector<HWND> frames;

  // Table order matters: a container must come before its contents and a buddy before its up-down,
  // since both are looked up among the entries already made. Creation order is also the z-order
  // and the tab order.
  for (const ControlDef& d : table) {
    int container = -1;
    if (d.container) {
      for (size_t i = 0; i < controls_.size(); ++i) {
        if (std::strcmp(controls_[i].def->name, d.container) != 0) continue;
        container = static_cast<int>(i);
        break;
      }
      // The control then goes on the form at its own table offset.
      if (container < 0) ReportUnknownControl(std::string("\"") + d.container + "\" (container)");
    }
    // The entry takes its own copy of top, so MoveTop can change it without touching the table.
    const Entry entry{&d, nullptr, container, d.top};
    const WindowShape shape = ShapeOf(d);
    const PixelRect p = PixelsOf(entry);
    const std::wstring caption = Widen(d.caption ? d.caption : "");
    // The id travels as the HMENU child id; the parent is the form or a picture box, never a
    // frame.
    HWND h = ::CreateWindowExW(shape.ex_style, shape.cls, caption.c_str(), shape.style, p.left, p.top, p.width,
                               p.height, PlaceOf(container).parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(d.id)),
                               instance, nullptr);
    // The entry is kept even when creation fails, with a null hwnd, so indices stay in table order
    // for container lookups; the later loops skip null handles.
    controls_.push_back(entry);
    controls_.back().hwnd = h;
    if (!h) continue;

    ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(d.font ? *d.font : kDialogFont)), FALSE);

    switch (d.kind) {
      // Read back by PictureBoxProc on WM_ERASEBKGND.
      case ControlKind::PictureBox: ::SetWindowLongPtrW(h, GWLP_USERDATA, d.back_color); break;
      case ControlKind::Frame: frames.push_back(h); break;
      case ControlKind::PasswordBox: ::SendMessageW(h, EM_SETPASSWORDCHAR, L'*', 0); break;
      case ControlKind::PictureButton: {
        UniqueBitmap bitmap(static_cast<HBITMAP>(
            ::LoadImageW(instance, MAKEINTRESOURCEW(d.image), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
        if (bitmap) {
          ::SendMessageW(h, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
          // The button does not take ownership of the image, so bitmaps_ keeps it until the set
          // ends; when loading fails the button simply has no picture.
          bitmaps_.push_back(std::move(bitmap));
        }
        break;
      }
      case ControlKind::UpDown:
        // Some up-downs take a width of their own when created: the table's.
        ::SetWindowPos(h, nullptr, p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
        if (d.buddy)
          if (HWND buddy = (*this)[d.buddy]) ::SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
        break;
      default: break;
    }
    // Sent to any kind whose table entry sets max_length above 0.
    if (d.max_length > 0) ::SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(d.max_length), 0);

    if (d.tooltip) {
      // One tooltip window serves the whole set and is created with the first control that has a
      // tip.
      if (!tooltips_) {
        tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                                      instance, nullptr);
      }
      std::wstring tip = Widen(d.tooltip);
      TTTOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch that
      // control's mouse messages itself. The tooltip copies the text when the tool is added, so
      // `tip` may end with this iteration.
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = form;
      ti.uId = reinterpret_cast<UINT_PTR>(h);
      ti.lpszText = tip.data();
      ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }

  // Frames below everything, raised controls above everything.
  for (HWND f : frames) ::SetWindowPos(f, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Raised after the frames were lowered, so these stay above any sibling that overlaps them.
  for (const Entry& e : controls_)
    if (e.def->on_top && e.hwnd) ::SetWindowPos(e.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

const ControlSet::Entry* ControlSet::EntryNamed(std::string_view name) const {
  for (const Entry& e : controls_)
    if (name == e.def->name) return &e;
  // A miss is reported and gives null; a name listed twice always finds its first entry.
  ReportUnknownControl(std::string("\"").append(name).append("\""));
  return nullptr;
}

HWND ControlSet::operator[](std::string_view name) const {
  const Entry* e = EntryNamed(name);
  return e ? e->hwnd : nullptr;
}

HWND ControlSet::ById(int id) const {
  // The first entry with the id wins; its handle may be null when creation failed.
  for (const Entry& e : controls_)
    if (e.def->id == id) return e.hwnd;
  ReportUnknownControl("with id " + std::to_string(id));
  return nullptr;
}

const ControlDef* ControlSet::DefOf(std::string_view name) const {
  const Entry* e = EntryNamed(name);
  return e ? e->def : nullptr;
}

LRESULT ControlSet::DefaultIdAnswer() const {
  // The answer to DM_GETDEFID: the first default button's id, with DC_HASDEFID in the high word,
  // or 0 when there is none.
  for (const Entry& e : controls_)
    if (e.def->kind == ControlKind::DefaultButton) return MAKELRESULT(e.def->id, DC_HASDEFID);
  return 0;
}

bool ControlSet::OnActivate(HWND form, WPARAM wparam) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    HWND focus = ::GetFocus();
    // On deactivation the focused child is only remembered; false means focus was left alone.
    if (focus && ::IsChild(form, focus)) last_focus_ = focus;
    return false;
  }
  HWND target = nullptr;
  // On activation the remembered control is reused only while it is still a live, enabled child.
  // Otherwise focus goes to the first enabled tab stop in table order, and true reports that focus
  // was set.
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
  // Null when the form is gone or has no set.
  auto* set = static_cast<const ControlSet*>(::GetPropW(form, kControlSetProp));
  return set ? (*set)[name] : nullptr;
}

void ControlSet::LayOut(int dpi) {
  if (dpi <= 0) return;
  // The old fonts go once every control has its new one.
  std::vector<MadeFont> old_fonts = std::move(fonts_);
  fonts_.clear();
  dpi_ = dpi;
  for (const Entry& e : controls_) {
    if (!e.hwnd) continue;
    const PixelRect p = PixelsOf(e);
    ::SetWindowPos(e.hwnd, nullptr, p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(e.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(e.def->font ? *e.def->font : kDialogFont)),
                   TRUE);
  }
}

void ControlSet::MoveTop(HWND control, int top_twips) {
  if (!control) return;
  for (Entry& e : controls_) {
    if (e.hwnd != control) continue;
    // Only this window moves. Moving a frame changes the offset PlaceOf gives its contents, but
    // their windows only follow at the next LayOut.
    e.top = top_twips;
    const PixelRect p = PixelsOf(e);
    ::SetWindowPos(control, nullptr, p.left, p.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // Also reached when the handle is null in no entry, for example a window outside the table.
  ReportUnknownControl("window to move");
}

LRESULT OnDpiMessage(HWND form, ControlSet& controls, const FormSize& size, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_GETDPISCALEDSIZE gives the new DPI in wp and a SIZE to fill in lp; answering from the
  // table's twips keeps the form exact rather than scaled, and TRUE reports that the size was
  // given.
  if (msg == WM_GETDPISCALEDSIZE) {
    auto* wanted = reinterpret_cast<SIZE*>(lp);
    if (!wanted || wp == 0) return FALSE;
    *wanted = OuterSize(form, size, static_cast<int>(wp));
    return TRUE;
  }
  // Any other message gives 0 and changes nothing.
  if (msg != WM_DPICHANGED) return 0;
  controls.LayOut(HIWORD(wp));  // the x and y DPI are always the same
  // lp holds the system's suggested rectangle at the new DPI; the repaint that follows clears
  // traces of the old layout.
  if (const auto* r = reinterpret_cast<const RECT*>(lp))
    ::SetWindowPos(form, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(form, nullptr, TRUE);
  return 0;
}

void MoveControlTop(HWND control, int top_twips) {
  if (!control) return;
  // GA_ROOT climbs through any picture box to the top-level form, where the set's property lives.
  HWND form = ::GetAncestor(control, GA_ROOT);
  if (auto* set = static_cast<ControlSet*>(::GetPropW(form, kControlSetProp)))
    set->MoveTop(control, top_twips);
  else
    ReportUnknownControl("window to move (its form has no table)");
}

}  // namespace pellow
