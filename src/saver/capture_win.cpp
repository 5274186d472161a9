// The desktop snapshot: a memory DC holding a copy of the screen, scaled to the
// saver's area.
#include "saver/capture_win.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/handles_win.h"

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

  HWND desktop = ::GetDesktopWindow();
  WindowDC desktopDC = WindowDC::Whole(desktop);
  RECT desk{};
  ::GetWindowRect(desktop, &desk);

  const int32_t w = rect.right - rect.left + 1;
  const int32_t h = rect.bottom - rect.top + 1;

  auto snap = std::make_unique<Snapshot>();
  snap->bitmap.reset(::CreateCompatibleBitmap(desktopDC.get(), w, h));
  info = BITMAP{};
  ::GetObjectA(snap->bitmap.get(), sizeof info, &info);
  snap->dc.reset(::CreateCompatibleDC(desktopDC.get()));
  snap->selected = SelectGuard(snap->dc.get(), snap->bitmap.get());

  ::StretchBlt(snap->dc.get(), 0, 0, w, h, desktopDC.get(), 0, 0, desk.right - desk.left + 1,
               desk.bottom - desk.top + 1, SRCCOPY);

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
