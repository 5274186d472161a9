// Forms declared as data. A form lists its controls in a table (kind, name,
// id, caption, container, rectangle in twips, font, tooltip); CreateControls
// makes the windows, converting twips to pixels at the system's DPI
// (1440 twips to the inch: 15 twips per pixel at 96 DPI), and the form then
// finds its controls by name or id.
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
// released with it; keep it alive until the form's WM_NCDESTROY, after which
// every control is gone.
#pragma once
#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/handles_win.h"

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
  const char* name;               // "txtSprites", "Saisie(1)"
  int id;                         // control id (WM_COMMAND); unique in the form
  const char* caption = "";       // UTF-8
  const char* container = nullptr;  // name of a Frame or PictureBox earlier in the table; null: the form
  int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
  const FontSpec* font = nullptr; // null: the dialog font (kDialogFont)
  const char* tooltip = nullptr;  // UTF-8
  bool border = false;            // PictureBox and text boxes: sunken 3-D border
  int back_color = COLOR_BTNFACE; // PictureBox: system colour index of its background
  int image = 0;                  // PictureButton: bitmap resource id
  const char* buddy = nullptr;    // UpDown: name of its buddy control (same container)
  int max_length = 0;             // text boxes: most characters accepted (0: no limit)
  bool on_top = false;            // raised to the top of its siblings' z-order
  const char* tag = "";           // free text kept with the control (UTF-8)
};

inline constexpr FontSpec kDialogFont{L"MS Sans Serif", 8.25, false};

// Twips to pixels at the system's DPI, rounded to the nearest pixel.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);

class ControlSet {
 public:
  ControlSet() = default;
  ControlSet(const ControlSet&) = delete;
  ControlSet& operator=(const ControlSet&) = delete;

  // Creates every control of the table inside `form` (once). The table must
  // outlive this object. Afterwards ControlNamed(form, ...) finds them too.
  void Create(HWND form, std::span<const ControlDef> table);

  HWND operator[](std::string_view name) const;  // null when unknown
  HWND ById(int id) const;                        // null when unknown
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
  };
  std::vector<Entry> controls_;
  std::vector<UniqueFont> fonts_;
  std::vector<UniqueBitmap> bitmaps_;
  HWND tooltips_ = nullptr;  // owned by the form: destroyed with it
  HWND last_focus_ = nullptr;
};

// The control called `name` on a form built by ControlSet::Create (null when
// the form or the name is unknown).
HWND ControlNamed(HWND form, std::string_view name);

// Moves a control to a new top, in twips of its container (left unchanged).
void MoveControlTop(HWND control, int top_twips);

}  // namespace pellow
