// Forms declared as data. A form lists its controls in a table (kind, name,
// id, caption, container, rectangle in twips, font, tooltip); a ControlSet
// makes the windows, converting twips to pixels at the DPI of the monitor the
// form is on (1440 twips to the inch: 15 twips per pixel at 96 DPI), and the
// form then finds its controls by name or id.
//
// The program declares itself aware of each monitor's DPI, so the system
// scales none of this for it: a form moved to a monitor of another DPI is
// told by WM_DPICHANGED (after WM_GETDPISCALEDSIZE), and OnDpiMessage lays
// it out again there, fonts included.
//
// Containers:
//  - a Frame is a plain group box; the controls it holds become children of
//    the frame's own parent, placed at the frame's offset. Frames are pushed
//    to the bottom of the z-order so that they never paint over what they hold.
//  - a PictureBox is a real child window that holds its controls: they move
//    and hide with it. It forwards WM_COMMAND, WM_NOTIFY, WM_HSCROLL,
//    WM_VSCROLL and WM_CTLCOLOR* to its parent, so the form handles the
//    controls inside exactly like its own.
//
// Table order is creation order, so it is also the tab order. Every control
// clips its siblings, so a control marked on_top (raised to the top of the
// z-order) truly covers what lies under it. The form itself must not clip its
// children: a group box does not paint its inside, the form's background
// shows through it.
//
// Controls without a font of their own use the dialog font, MS Sans Serif
// 8.25 pt, the font the twip rectangles were laid out for.
//
// The fonts and bitmaps the table asks for belong to the ControlSet and are
// released with it (the fonts of an earlier DPI as soon as the controls have
// those of the new one); keep it alive until the form's WM_NCDESTROY, after
// which every control is gone.
#pragma once
#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/handles_win.h"
#include "common/twips.h"

namespace pellow {

enum class ControlKind {
  Frame,          // group box with a caption; holds controls (see above)
  PictureBox,     // container window; border given by `border`
  Label,          // static text, words wrapped
  CheckBox,       // automatic check box
  Button,         // push button
  DefaultButton,  // push button answering Enter
  PictureButton,  // push button showing the bitmap resource `image`
  TextBox,        // one-line edit box
  PasswordBox,    // one-line edit box showing '*' for each character
  UpDown,         // comctl32 up-down; its buddy is the named control `buddy`
  Slider,         // comctl32 horizontal trackbar
};

struct FontSpec {
  const wchar_t* face = L"Arial";
  double points = 8.25;
  bool bold = false;
};

struct ControlDef {
  ControlKind kind;
  const char* name;                              // "txtSprites", "Saisie(1)"
  int id;                                        // control id (WM_COMMAND); unique in the form
  const char* caption = "";                      // UTF-8
  const char* container = nullptr;               // name of a Frame or PictureBox earlier in the table; null: the form
  int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
  const FontSpec* font = nullptr;                // null: the dialog font (kDialogFont)
  const char* tooltip = nullptr;                 // UTF-8
  bool border = false;                           // PictureBox and text boxes: sunken 3-D border
  int back_color = COLOR_BTNFACE;                // PictureBox: system colour index of its background
  int image = 0;                                 // PictureButton: bitmap resource id
  const char* buddy = nullptr;                   // UpDown: name of its buddy control (same container)
  int max_length = 0;                            // text boxes: most characters accepted (0: no limit)
  bool on_top = false;                           // raised to the top of its siblings' z-order
  const char* tag = "";                          // free text kept with the control (UTF-8)
};

inline constexpr FontSpec kDialogFont{L"MS Sans Serif", 8.25, false};

// The system's DPI: the one of the primary monitor when the session began.
int SystemDpi();

// The DPI of the monitor `window` is on (GetDpiForWindow, where the system has
// it), otherwise the system's DPI.
int WindowDpi(HWND window);

// A form's size in twips: of its whole window, or of its client area (the
// frame and caption then come on top, at the DPI they are drawn at).
struct FormSize {
  int width, height;
  bool client;
};

// The outer size in pixels at `dpi` of a window of these styles.
SIZE OuterSize(const FormSize& size, DWORD style, DWORD ex_style, int dpi);
// Likewise with the form's own styles.
SIZE OuterSize(HWND form, const FormSize& size, int dpi);

// Gives the form its size at `dpi`, its top left corner where it is.
void SizeForm(HWND form, const FormSize& size, int dpi);

class ControlSet {
 public:
  ControlSet() = default;
  ControlSet(const ControlSet&) = delete;
  ControlSet& operator=(const ControlSet&) = delete;

  // Creates every control of the table inside `form` (once), laid out at the
  // form's DPI or at `dpi`. The table must outlive this object. Afterwards
  // ControlNamed(form, ...) finds them too.
  void Create(HWND form, std::span<const ControlDef> table);
  void Create(HWND form, std::span<const ControlDef> table, int dpi);

  // Places and sizes every control for `dpi` and gives it its font made for
  // that DPI; the fonts of the previous layout are released. Visibility and
  // z-order stay as they are; a control moved by MoveTop keeps its new top.
  void LayOut(int dpi);
  int Dpi() const { return dpi_; }

  // Moves a control to a new top, in twips of its container (left unchanged),
  // at the current DPI and at every later one. A window that is none of the
  // table's controls is told to the debugger and stays where it is.
  void MoveTop(HWND control, int top_twips);

  // Null for a name or id the table does not have, which is a slip in the
  // program and is told to the debugger.
  HWND operator[](std::string_view name) const;
  HWND ById(int id) const;
  const ControlDef* DefOf(std::string_view name) const;
  HWND Tooltips() const { return tooltips_; }

  // The id of the table's DefaultButton as a DM_GETDEFID answer (0 when none).
  LRESULT DefaultIdAnswer() const;

  // Remembers the focused control when the form is deactivated and gives it
  // back when it is activated again (the first tab stop the first time).
  // Call from WM_ACTIVATE; returns true when it set the focus.
  bool OnActivate(HWND form, WPARAM wparam);

 private:
  struct Entry {
    const ControlDef* def;
    HWND hwnd;
    int container;  // index of its Frame or PictureBox; -1: the form
    int top;        // twips in its container: the table's until MoveTop
  };
  struct Place {  // the window a control lies in, and its origin there in twips
    HWND parent;
    int x, y;
  };
  struct MadeFont {
    const FontSpec* face;  // what it was made for
    UniqueFont font;
  };
  const Entry* EntryNamed(std::string_view name) const;  // told to the debugger when missing
  Place PlaceOf(int container) const;
  PixelRect PixelsOf(const Entry& e) const;
  HFONT FontFor(const FontSpec& wanted);

  HWND form_ = nullptr;
  int dpi_ = kStandardDpi;
  std::vector<Entry> controls_;
  std::vector<MadeFont> fonts_;  // made for dpi_
  std::vector<UniqueBitmap> bitmaps_;
  HWND tooltips_ = nullptr;  // owned by the form: destroyed with it
  HWND last_focus_ = nullptr;
};

// What a form built from a table answers to the two DPI messages:
// WM_GETDPISCALEDSIZE gets the size `size` asks for at the new DPI,
// WM_DPICHANGED lays the controls out again for the new DPI and moves the
// form to the rectangle the system suggests.
LRESULT OnDpiMessage(HWND form, ControlSet& controls, const FormSize& size, UINT msg, WPARAM wp, LPARAM lp);

// The control called `name` on a form built by ControlSet::Create (null when
// the form or the name is unknown).
HWND ControlNamed(HWND form, std::string_view name);

// Moves a control of a form built by ControlSet::Create to a new top, in
// twips of its container (left unchanged); see ControlSet::MoveTop.
void MoveControlTop(HWND control, int top_twips);

}  // namespace pellow
