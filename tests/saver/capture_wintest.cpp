// The desktop snapshot under Wine: a window of four coloured quarters covers
// the whole desktop (every monitor), and the snapshot, full size or shrunk for
// the preview, must show them where they are.
#include <gtest/gtest.h>

#include <utility>

#include "common/handles_win.h"
#include "saver/capture_win.h"

namespace pellow {
namespace {

constexpr COLORREF kQuarters[4] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(220, 220, 40)};

// Quarter 0 top left, 1 top right, 2 bottom left, 3 bottom right.
void PaintQuarters(HDC dc, int32_t w, int32_t h) {
  for (int q = 0; q < 4; ++q) {
    RECT r{(q % 2) * (w / 2), (q / 2) * (h / 2), (q % 2) ? w : w / 2, (q / 2) ? h : h / 2};
    UniqueBrush brush(::CreateSolidBrush(kQuarters[q]));
    ::FillRect(dc, &r, brush.get());
  }
}

LRESULT CALLBACK QuartersProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    PaintQuarters(dc, rc.right, rc.bottom);
    ::EndPaint(hwnd, &ps);
    return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void Pump() {
  MSG m;
  for (int i = 0; i < 20; ++i) {
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    ::Sleep(10);
  }
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = QuartersProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PellowQuarters";
    ::RegisterClassW(&wc);
    // One monitor: the desktop window. Several: the virtual screen, which
    // may start left of or above the primary monitor.
    RECT desk{};
    ::GetWindowRect(::GetDesktopWindow(), &desk);
    if (::GetSystemMetrics(SM_CMONITORS) > 1)
      desk = {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
              ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
              ::GetSystemMetrics(SM_YVIRTUALSCREEN) + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    sw = desk.right - desk.left;
    sh = desk.bottom - desk.top;
    cover = ::CreateWindowExW(WS_EX_TOPMOST, L"PellowQuarters", L"", WS_POPUP | WS_VISIBLE, desk.left, desk.top, sw, sh,
                              nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(cover, nullptr);
    ::UpdateWindow(cover);
    Pump();
  }
  void TearDown() override {
    snap.reset();
    if (cover) ::DestroyWindow(cover);
    Pump();
  }

  // The quarter a point of a w x h picture of the screen falls in.
  static int Quarter(int32_t x, int32_t y, int32_t w, int32_t h) { return (x >= w / 2) + 2 * (y >= h / 2); }

  int32_t sw = 0, sh = 0;
  HWND cover = nullptr;
  Snapshot snap;
};

TEST_F(CaptureTest, FullScreenIsAOneToOneCopyOnePixelLarger) {
  snap = CaptureDesktop(Rect32{0, 0, sw, sh});
  ASSERT_NE(snap.dc(), nullptr);
  EXPECT_EQ(snap.info().bmWidth, sw + 1);
  EXPECT_EQ(snap.info().bmHeight, sh + 1);
  // Corners and points next to the middle lines of every quarter.
  for (int32_t y : {0, sh / 2 - 1, sh / 2, sh - 1})
    for (int32_t x : {0, sw / 2 - 1, sw / 2, sw - 1})
      EXPECT_EQ(::GetPixel(snap.dc(), x, y), kQuarters[Quarter(x, y, sw, sh)]) << x << "," << y;
}

TEST_F(CaptureTest, ThePreviewShrinksTheWholeDesktopToTheHostRectangle) {
  snap = CaptureDesktop(Rect32{0, 0, 151, 111});
  EXPECT_EQ(snap.info().bmWidth, 152);
  EXPECT_EQ(snap.info().bmHeight, 112);
  // Away from the middle lines, where the shrinking could blend.
  for (int32_t y : {3, 40, 70, 108})
    for (int32_t x : {3, 60, 90, 148})
      EXPECT_EQ(::GetPixel(snap.dc(), x, y), kQuarters[Quarter(x, y, 152, 112)]) << x << "," << y;
}

TEST_F(CaptureTest, PaintSnapshotStretchesItOverTheWindow) {
  snap = CaptureDesktop(Rect32{0, 0, 151, 111});
  ::DestroyWindow(cover);  // the snapshot is taken: the screen may change
  cover = nullptr;
  Pump();

  // A preview box: a host window with a child the size of its client area.
  HWND host = ::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  HWND child =
      ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 160, host, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  Pump();
  PaintSnapshot(snap, child);
  {
    WindowDC wdc = WindowDC::Whole(child);
    for (int32_t y : {4, 60, 100, 155})
      for (int32_t x : {4, 100, 140, 235})
        EXPECT_EQ(::GetPixel(wdc.get(), x, y), kQuarters[Quarter(x, y, 241, 161)]) << x << "," << y;
  }
  ::DestroyWindow(host);
}

TEST_F(CaptureTest, ReleaseDeletesTheDCAndItsBitmapOnceAndForAll) {
  snap = CaptureDesktop(Rect32{0, 0, 151, 111});
  const HDC first = snap.dc();
  const HGDIOBJ firstBitmap = ::GetCurrentObject(first, OBJ_BITMAP);
  ASSERT_EQ(::GetObjectType(firstBitmap), static_cast<DWORD>(OBJ_BITMAP));

  // Capturing again into the same variable replaces the first snapshot.
  snap = CaptureDesktop(Rect32{0, 0, 99, 99});
  EXPECT_EQ(::GetObjectType(first), 0u);
  EXPECT_EQ(::GetObjectType(firstBitmap), 0u);
  EXPECT_EQ(snap.info().bmWidth, 100);

  // Moved, it is released once, by its new owner.
  const HDC second = snap.dc();
  const HGDIOBJ secondBitmap = ::GetCurrentObject(second, OBJ_BITMAP);
  {
    Snapshot moved(std::move(snap));
    EXPECT_EQ(snap.dc(), nullptr);
    EXPECT_EQ(snap.info().bmWidth, 0);
    EXPECT_EQ(moved.dc(), second);
    EXPECT_EQ(::GetObjectType(second), static_cast<DWORD>(OBJ_MEMDC));
  }
  EXPECT_EQ(::GetObjectType(second), 0u);
  EXPECT_EQ(::GetObjectType(secondBitmap), 0u);
  snap.reset();  // nothing left: nothing happens
  EXPECT_EQ(snap.dc(), nullptr);
}

}  // namespace
}  // namespace pellow
