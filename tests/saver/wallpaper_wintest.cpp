// The wallpaper background under Wine: images written as BMP and PNG decoded
// by the system's codecs, laid on one or two monitors in every style and read
// back from the snapshot's pixels; a missing or corrupt file leaves the plain
// background colour; the desktop's name decides between the wallpaper and the
// copy of the screen; the user's settings are read from where Windows keeps them.
#include <gtest/gtest.h>
#include <wincodec.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/com_win.h"
#include "common/handles_win.h"
#include "saver/wallpaper_win.h"
#include "store/registry_win.h"

namespace pellow {
namespace {

constexpr COLORREF kLeft = RGB(220, 40, 30);   // the image's left half
constexpr COLORREF kRight = RGB(30, 60, 210);  // its right half
constexpr COLORREF kBack = RGB(10, 120, 40);   // the desktop's colour
constexpr int32_t kW = 16, kH = 8;             // the image's size

// BGRX pixels of the 16 x 8 image: left half kLeft, right half kRight.
std::vector<uint32_t> ImagePixels() {
  auto bgrx = [](COLORREF c) { return static_cast<uint32_t>(GetBValue(c) | GetGValue(c) << 8 | GetRValue(c) << 16); };
  std::vector<uint32_t> px(kW * kH);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) px[y * kW + x] = bgrx(x < kW / 2 ? kLeft : kRight);
  return px;
}

std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  ::GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + name;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  FILE* f = ::_wfopen(path.c_str(), L"wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A 24-bit bottom-up BMP written byte by byte.
std::string BmpBytes() {
  const auto px = ImagePixels();
  const uint32_t row = (kW * 3 + 3) & ~3u, data = row * kH;
  std::string b;
  auto u16 = [&b](uint32_t v) { b.push_back(char(v & 0xFF)), b.push_back(char(v >> 8 & 0xFF)); };
  auto u32 = [&u16](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  b += "BM";
  u32(54 + data), u32(0), u32(54);
  u32(40), u32(kW), u32(kH), u16(1), u16(24), u32(0), u32(data), u32(2835), u32(2835), u32(0), u32(0);
  for (int32_t y = kH - 1; y >= 0; --y) {
    for (int32_t x = 0; x < kW; ++x) {
      const uint32_t p = px[y * kW + x];
      b.push_back(char(p & 0xFF)), b.push_back(char(p >> 8 & 0xFF)), b.push_back(char(p >> 16 & 0xFF));
    }
    b.append(row - kW * 3, '\0');
  }
  return b;
}

// The same image written by the system's encoder for `container` (PNG, JPEG).
void WriteEncoded(const std::wstring& path, const GUID& container) {
  ComScope com;
  ComRef<IWICImagingFactory> factory;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapEncoder> encoder;
  ComRef<IWICBitmapFrameEncode> frame;
  ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IWICImagingFactory, factory.put_void()));
  ASSERT_HRESULT_SUCCEEDED(factory->CreateStream(stream.put()));
  ASSERT_HRESULT_SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE));
  ASSERT_HRESULT_SUCCEEDED(factory->CreateEncoder(container, nullptr, encoder.put()));
  ASSERT_HRESULT_SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache));
  ASSERT_HRESULT_SUCCEEDED(encoder->CreateNewFrame(frame.put(), nullptr));
  ASSERT_HRESULT_SUCCEEDED(frame->Initialize(nullptr));
  ASSERT_HRESULT_SUCCEEDED(frame->SetSize(kW, kH));
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  ASSERT_HRESULT_SUCCEEDED(frame->SetPixelFormat(&format));
  auto px = ImagePixels();
  if (format == GUID_WICPixelFormat24bppBGR) {
    std::string rows;
    for (uint32_t p : px)
      rows.push_back(char(p & 0xFF)), rows.push_back(char(p >> 8 & 0xFF)), rows.push_back(char(p >> 16));
    ASSERT_HRESULT_SUCCEEDED(frame->WritePixels(kH, kW * 3, UINT(rows.size()), reinterpret_cast<BYTE*>(rows.data())));
  } else {
    ASSERT_TRUE(format == GUID_WICPixelFormat32bppBGR);
    ASSERT_HRESULT_SUCCEEDED(frame->WritePixels(kH, kW * 4, UINT(px.size() * 4), reinterpret_cast<BYTE*>(px.data())));
  }
  ASSERT_HRESULT_SUCCEEDED(frame->Commit());
  ASSERT_HRESULT_SUCCEEDED(encoder->Commit());
}

class WallpaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bmp_ = TempPath(L"pellow-wallpaper.bmp");
    png_ = TempPath(L"pellow-wallpaper.png");
    corrupt_ = TempPath(L"pellow-corrupt.png");
    truncated_ = TempPath(L"pellow-truncated.bmp");
    WriteBytes(bmp_, BmpBytes());
    WriteEncoded(png_, GUID_ContainerFormatPng);
    // A PNG signature followed by noise, and a BMP cut after its header.
    WriteBytes(corrupt_, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\x5a'));
    WriteBytes(truncated_, BmpBytes().substr(0, 70));
  }
  void TearDown() override {
    for (const auto& p : {bmp_, png_, corrupt_, truncated_}) ::DeleteFileW(p.c_str());
  }

  // The colour at (x, y) of the snapshot of `scene` over the desktop `desk`.
  static std::vector<COLORREF> Pixels(const RECT& desk, const WallpaperScene& scene, const std::vector<POINT>& at) {
    const Rect32 rect{0, 0, desk.right - desk.left, desk.bottom - desk.top};
    Snapshot snap = DrawWallpaper(rect, desk, scene, SystemSurfaces());
    EXPECT_TRUE(snap);
    EXPECT_EQ(snap.info().bmWidth, rect.right + 1);
    EXPECT_EQ(snap.info().bmHeight, rect.bottom + 1);
    std::vector<COLORREF> out;
    for (const POINT& p : at) out.push_back(snap ? ::GetPixel(snap.dc(), p.x, p.y) : CLR_INVALID);
    return out;
  }

  std::wstring bmp_, png_, corrupt_, truncated_;
};

TEST_F(WallpaperTest, DecodesBmpAndPng) {
  for (const auto& path : {bmp_, png_}) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    const DecodedImage img = DecodeImage(path);
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    const auto want = ImagePixels();
    ASSERT_EQ(img.pixels.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(img.pixels[i] & 0xFFFFFF, want[i]) << "pixel " << i;
  }
}

// What Windows 8 and later name as the wallpaper: a JPEG file without
// extension ("...\\Themes\\TranscodedWallpaper"). The codec goes by the contents.
TEST_F(WallpaperTest, DecodesJpegWithoutExtension) {
  const std::wstring path = TempPath(L"TranscodedWallpaper");
  WriteEncoded(path, GUID_ContainerFormatJpeg);
  const DecodedImage img = DecodeImage(path);
  ::DeleteFileW(path.c_str());
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // JPEG is lossy: the middle of each half close to its colour.
  auto close_to = [](uint32_t got, COLORREF want) {
    const int d[3] = {int(got >> 16 & 0xFF) - GetRValue(want), int(got >> 8 & 0xFF) - GetGValue(want),
                      int(got & 0xFF) - GetBValue(want)};
    return std::abs(d[0]) <= 24 && std::abs(d[1]) <= 24 && std::abs(d[2]) <= 24;
  };
  EXPECT_TRUE(close_to(img.pixels[4 * kW + 3], kLeft)) << std::hex << img.pixels[4 * kW + 3];
  EXPECT_TRUE(close_to(img.pixels[4 * kW + 12], kRight)) << std::hex << img.pixels[4 * kW + 12];
}

TEST_F(WallpaperTest, UnreadableFilesDecodeToNothing) {
  const std::wstring missing = TempPath(L"pellow-no-such-file.jpg");
  for (const auto& path : {missing, corrupt_, truncated_, std::wstring()}) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    const DecodedImage img = DecodeImage(path);
    EXPECT_EQ(img.width, 0);
    EXPECT_EQ(img.height, 0);
    EXPECT_TRUE(img.pixels.empty());
  }
}

// One 64 x 48 monitor; the image 16 x 8, its halves told apart. Points lie
// well inside the areas so the stretch's smoothing cannot touch them.
TEST_F(WallpaperTest, DrawsEachStyleOnOneMonitor) {
  const RECT desk{0, 0, 64, 48};
  struct Case {
    const char* name;
    WallpaperStyle style;
    std::vector<POINT> at;
    std::vector<COLORREF> want;
  } cases[] = {
      // At (24, 20), 16 x 8.
      {"centre", WallpaperStyle::Center, {{10, 10}, {26, 22}, {37, 26}, {50, 40}}, {kBack, kLeft, kRight, kBack}},
      // Tiles from (0, 0): left halves at x 0-7, 16-23, ..., every 8 rows.
      {"tile", WallpaperStyle::Tile, {{2, 2}, {10, 2}, {18, 12}, {58, 45}}, {kLeft, kRight, kLeft, kRight}},
      {"stretch", WallpaperStyle::Stretch, {{3, 3}, {28, 45}, {36, 3}, {62, 46}}, {kLeft, kLeft, kRight, kRight}},
      // 64 x 32 at y 8.
      {"fit", WallpaperStyle::Fit, {{5, 4}, {5, 12}, {60, 36}, {60, 44}}, {kBack, kLeft, kRight, kBack}},
      // 96 x 48 at x -16: the left half ends at x 32.
      {"fill", WallpaperStyle::Fill, {{2, 2}, {28, 45}, {36, 2}, {62, 45}}, {kLeft, kLeft, kRight, kRight}},
      {"span", WallpaperStyle::Span, {{2, 2}, {28, 45}, {36, 2}, {62, 45}}, {kLeft, kLeft, kRight, kRight}},
  };
  for (const auto& path : {bmp_, png_}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + std::string(path.begin(), path.end()));
      const WallpaperScene scene{{{{0, 0, 64, 48}, path}}, c.style, kBack};
      EXPECT_EQ(Pixels(desk, scene, c.at), c.want);
    }
  }
}

// Two monitors, the second left of the primary and higher: the snapshot's
// (0, 0) is the desktop's top-left corner (-32, -8).
TEST_F(WallpaperTest, DrawsOnTwoMonitors) {
  const RECT desk{-32, -8, 64, 48};
  const std::vector<MonitorWallpaper> two{{{0, 0, 64, 48}, bmp_}, {{-32, -8, 32, 40}, png_}};
  // Stretch: each monitor its own image; under the left monitor (x 0-31,
  // rows 40-55 of the snapshot) the background.
  EXPECT_EQ(Pixels(desk, {two, WallpaperStyle::Stretch, kBack}, {{3, 3}, {28, 20}, {37, 20}, {92, 50}, {10, 52}}),
            (std::vector<COLORREF>{kLeft, kRight, kLeft, kRight, kBack}));
  // Span: one image filled over 96 x 56: 112 x 56 from x -8, halves meeting
  // at snapshot x 48 (the first monitor's image).
  EXPECT_EQ(Pixels(desk, {two, WallpaperStyle::Span, kBack}, {{3, 3}, {44, 50}, {52, 3}, {92, 52}}),
            (std::vector<COLORREF>{kLeft, kLeft, kRight, kRight}));
}

TEST_F(WallpaperTest, NoImageGivesTheBackgroundColour) {
  const RECT desk{0, 0, 64, 48};
  const std::vector<POINT> at{{0, 0}, {32, 24}, {63, 47}, {64, 48}};
  const std::vector<COLORREF> back(at.size(), kBack);
  for (const auto& path : {TempPath(L"pellow-no-such-file.png"), corrupt_, truncated_, std::wstring()}) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    for (WallpaperStyle style : {WallpaperStyle::Center, WallpaperStyle::Tile, WallpaperStyle::Span})
      EXPECT_EQ(Pixels(desk, {{{{0, 0, 64, 48}, path}}, style, kBack}, at), back);
  }
}

// The saver's own thread is on "Default" here; a thread moved to a desktop
// named "Screen-saver" (as the system's secure saver desktop is) is not, and
// there the full-screen background is the wallpaper. The preview always
// copies the screen.
TEST_F(WallpaperTest, DesktopNameChoosesTheBackground) {
  EXPECT_TRUE(OnDefaultDesktop());
  const RECT desk{0, 0, 64, 48};
  const Rect32 rect{0, 0, 64, 48};
  bool wallpaper = true;
  EXPECT_TRUE(TakeBackground(true, rect, desk, SystemSurfaces(), wallpaper));
  EXPECT_FALSE(wallpaper);
  wallpaper = true;
  EXPECT_TRUE(TakeBackground(false, rect, desk, SystemSurfaces(), wallpaper));
  EXPECT_FALSE(wallpaper);

  HDESK saver_desk = ::CreateDesktopW(L"Screen-saver", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_NE(saver_desk, nullptr);
  bool on_default = true, full = false, preview = true, moved = false;
  std::thread([&] {
    moved = ::SetThreadDesktop(saver_desk) != FALSE;
    on_default = OnDefaultDesktop();
    bool w = false;
    full = TakeBackground(true, rect, desk, SystemSurfaces(), w) && w;
    TakeBackground(false, rect, desk, SystemSurfaces(), w);
    preview = w;
  }).join();
  ::CloseDesktop(saver_desk);
  ASSERT_TRUE(moved);
  EXPECT_FALSE(on_default);
  EXPECT_TRUE(full);
  EXPECT_FALSE(preview);
}

// Registry text and the system's wallpaper path, as the user's settings keep
// them; restored afterwards.
TEST_F(WallpaperTest, ReadsTheUsersSettings) {
  const std::string desktop = "Control Panel\\Desktop", colors = "Control Panel\\Colors";
  std::string old_style, old_tile, old_back;
  const bool had_style = ReadKeyText(HKEY_CURRENT_USER, desktop, "WallpaperStyle", old_style);
  const bool had_tile = ReadKeyText(HKEY_CURRENT_USER, desktop, "TileWallpaper", old_tile);
  const bool had_back = ReadKeyText(HKEY_CURRENT_USER, colors, "Background", old_back);
  wchar_t old_path[MAX_PATH + 1] = {};
  ::SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, old_path, 0);

  WriteValueText(HKEY_CURRENT_USER, desktop, "WallpaperStyle", "6");
  WriteValueText(HKEY_CURRENT_USER, desktop, "TileWallpaper", "0");
  WriteValueText(HKEY_CURRENT_USER, colors, "Background", "10 120 40");
  ::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(png_.c_str()), 0);
  const WallpaperScene fit = ReadWallpaperScene();
  WriteValueText(HKEY_CURRENT_USER, desktop, "WallpaperStyle", "0");
  WriteValueText(HKEY_CURRENT_USER, desktop, "TileWallpaper", "1");
  const WallpaperScene tile = ReadWallpaperScene();

  // Put back what was there.
  ::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, old_path, 0);
  auto restore = [](const std::string& key, const char* name, bool had, const std::string& text) {
    if (had) {
      WriteValueText(HKEY_CURRENT_USER, key, name, text);
    } else {
      HKEY k;
      if (::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
        UniqueKey owned(k);
        ::RegDeleteValueA(k, name);
      }
    }
  };
  restore(desktop, "WallpaperStyle", had_style, old_style);
  restore(desktop, "TileWallpaper", had_tile, old_tile);
  restore(colors, "Background", had_back, old_back);

  EXPECT_EQ(fit.style, WallpaperStyle::Fit);
  EXPECT_EQ(tile.style, WallpaperStyle::Tile);
  EXPECT_EQ(fit.background, kBack);
  ASSERT_FALSE(fit.monitors.empty());
  RECT d{};
  ::GetWindowRect(::GetDesktopWindow(), &d);
  EXPECT_EQ(fit.monitors[0].monitor.x, d.left);
  EXPECT_EQ(fit.monitors[0].monitor.w, d.right - d.left);
  for (const auto& m : fit.monitors) EXPECT_EQ(m.image, png_);
}

}  // namespace
}  // namespace pellow
