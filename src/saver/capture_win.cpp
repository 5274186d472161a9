// The desktop snapshot: a memory DC holding a copy of the screen, scaled to the
// saver's area.
#include "saver/capture_win.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/desktop_win.h"
#include "common/handles_win.h"
#include "engine/rounding.h"

namespace pellow {
namespace {

// What a snapshot DC owns: its bitmap stays selected for the DC's whole life.
// Released in reverse order: the DC's first bitmap goes back in, the snapshot
// bitmap is deleted, then the DC.
struct Snapshot {
  UniqueDC dc;
  UniqueBitmap bitmap;
  SelectGuard selected;
};

std::vector<std::unique_ptr<Snapshot>>& Snapshots() {
  static std::vector<std::unique_ptr<Snapshot>> snapshots;
  return snapshots;
}

}  // namespace

void CaptureDesktop(HDC& dc, BITMAP& info, const Rect32& rect) {
  ReleaseSnapshot(dc);  // a second capture into the same variable replaces the first

  // The screen DC, read from the top-left corner of the whole desktop: with
  // several monitors the virtual screen, which starts left of or above the
  // primary monitor when one of them lies there.
  WindowDC desktopDC(nullptr, ::GetDC(nullptr));
  const RECT desk = DesktopArea();

  const int32_t w = rect.right - rect.left + 1;
  const int32_t h = rect.bottom - rect.top + 1;

  auto snap = std::make_unique<Snapshot>();
  snap->bitmap.reset(::CreateCompatibleBitmap(desktopDC.get(), w, h));
  info = BITMAP{};
  ::GetObjectA(snap->bitmap.get(), sizeof info, &info);
  snap->dc.reset(::CreateCompatibleDC(desktopDC.get()));
  snap->selected = SelectGuard(snap->dc.get(), snap->bitmap.get());

  // The whole desktop is taken as (right - left + 1) x (bottom - top + 1)
  // pixels, one more than the screen has each way, drawn onto w x h. A copy
  // reaching past the screen comes out all black under Wine, so only the
  // screen's own pixels are read, onto the part of the snapshot they map to at
  // that same scale: in full-screen mode (w = screen width + 1) a one-to-one
  // copy leaving the last column and row black, in the preview the whole
  // desktop shrunk to (almost exactly) the host's area.
  const int32_t dw = desk.right - desk.left, dh = desk.bottom - desk.top;
  const int32_t toW = Nearest(static_cast<double>(w) * dw / (dw + 1));
  const int32_t toH = Nearest(static_cast<double>(h) * dh / (dh + 1));
  ::StretchBlt(snap->dc.get(), 0, 0, toW, toH, desktopDC.get(), desk.left, desk.top, dw, dh, SRCCOPY);

  dc = snap->dc.get();
  Snapshots().push_back(std::move(snap));
}

void PaintSnapshot(HDC dc, const BITMAP& info, HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  WindowDC windowDC = WindowDC::Whole(window);
  ::StretchBlt(windowDC.get(), 0, 0, client.right - client.left + 1, client.bottom - client.top + 1, dc, 0, 0,
               info.bmWidth, info.bmHeight, SRCCOPY);
}

void ReleaseSnapshot(HDC& dc) {
  if (dc == nullptr) return;
  auto& all = Snapshots();
  auto it = std::find_if(all.begin(), all.end(), [&](const auto& s) { return s->dc.get() == dc; });
  if (it != all.end()) all.erase(it);
  dc = nullptr;
}

}  // namespace pellow
