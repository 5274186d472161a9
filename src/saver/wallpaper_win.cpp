// The user's wallpaper drawn into a snapshot, as Windows draws its desktop.
#include "saver/wallpaper_win.h"

#include <shobjidl.h>
#include <wincodec.h>

#include <cstring>
#include <cwchar>
#include <new>
#include <utility>

#include "common/com_win.h"
#include "common/handles_win.h"
#include "store/registry_win.h"

namespace pellow {

namespace {

// Larger images are not decoded: a 32-bit process has no room for them.
constexpr uint64_t kMaxImageBytes = 256u << 20;

// With no device context and no clip, `r` is the monitor's rectangle in virtual-screen
// coordinates; returning TRUE keeps the enumeration going.
BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT r, LPARAM out) {
  reinterpret_cast<std::vector<ScreenBox>*>(out)->push_back({r->left, r->top, r->right - r->left, r->bottom - r->top});
  return TRUE;
}

std::vector<ScreenBox> MonitorBoxes() {
  std::vector<ScreenBox> boxes;
  ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&boxes));
  // When enumeration yields nothing, the desktop area stands in as one monitor, so callers always
  // get at least one box.
  if (boxes.empty()) {
    const RECT d = DesktopArea();
    boxes.push_back({d.left, d.top, d.right - d.left, d.bottom - d.top});
  }
  return boxes;
}

std::string DesktopText(const char* path, const char* name) {
  std::string text;
  // A value that cannot be read counts as empty text, which the parsers treat as centre or as no
  // colour.
  if (!ReadKeyText(HKEY_CURRENT_USER, path, name, text)) text.clear();
  return text;
}

COLORREF BackgroundColor() {
  if (const auto c = ColorFromRegistry(DesktopText("Control Panel\\Colors", "Background")))
    return static_cast<COLORREF>(*c);
  return ::GetSysColor(COLOR_DESKTOP);
}

WallpaperStyle StyleOf(DESKTOP_WALLPAPER_POSITION pos) {
  switch (pos) {
    case DWPOS_TILE: return WallpaperStyle::Tile;
    case DWPOS_STRETCH: return WallpaperStyle::Stretch;
    case DWPOS_FIT: return WallpaperStyle::Fit;
    case DWPOS_FILL: return WallpaperStyle::Fill;
    case DWPOS_SPAN: return WallpaperStyle::Span;
    case DWPOS_CENTER:
    // Positions not listed here are laid as centre.
    default: return WallpaperStyle::Center;
  }
}

// The per-monitor wallpapers IDesktopWallpaper reports; false when the system
// has no such object (Windows 7, Wine) or it does not answer.
bool ReadPerMonitor(WallpaperScene& scene) {
  ComRef<IDesktopWallpaper> dw;
  if (FAILED(::CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, IID_IDesktopWallpaper, dw.put_void())))
    return false;
  UINT count = 0;
  DESKTOP_WALLPAPER_POSITION pos{};
  COLORREF color = 0;
  // If any of the desktop-wide queries fails, the per-monitor path is dropped as a whole.
  if (FAILED(dw->GetMonitorDevicePathCount(&count)) || FAILED(dw->GetPosition(&pos)) ||
      FAILED(dw->GetBackgroundColor(&color)))
    return false;
  std::vector<MonitorWallpaper> monitors;
  bool any_image = false;
  for (UINT i = 0; i < count; ++i) {
    ComString id, image;
    RECT r{};
    // Monitors the system knows but does not show have no rectangle.
    if (dw->GetMonitorDevicePathAt(i, id.put()) != S_OK || !id.get()) continue;
    if (dw->GetMonitorRECT(id.get(), &r) != S_OK || r.right <= r.left || r.bottom <= r.top) continue;
    std::wstring path;
    // A monitor whose wallpaper cannot be read keeps an empty path and still appears, so it gets
    // the background colour.
    if (SUCCEEDED(dw->GetWallpaper(id.get(), image.put())) && image.get()) path = image.get();
    any_image = any_image || !path.empty();
    monitors.push_back({{r.left, r.top, r.right - r.left, r.bottom - r.top}, std::move(path)});
  }
  // No monitor, or no image on any (as with one image spanning them all on
  // some versions): the system-wide setting tells.
  if (monitors.empty() || !any_image) return false;
  // `scene` is written only on success, so the fallback in ReadWallpaperScene starts from the
  // defaults.
  scene.monitors = std::move(monitors);
  scene.style = StyleOf(pos);
  scene.background = color;
  return true;
}

// Draws the whole image at `at` (or tiles from it), cut to `clip`; both in the
// snapshot's coordinates.
void DrawImage(HDC dc, const DecodedImage& image, const WallpaperDraw& d, int32_t dx, int32_t dy) {
  // SaveDC and RestoreDC undo the clip, brush origin and stretch mode. Without them, each
  // IntersectClipRect would narrow the clip left by the one before, and a second monitor could
  // draw nothing.
  const int save = ::SaveDC(dc);
  ::IntersectClipRect(dc, d.clip.x - dx, d.clip.y - dy, d.clip.x - dx + d.clip.w, d.clip.y - dy + d.clip.h);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = image.width;
  // A negative height makes the bitmap top-down, matching the row order of DecodedImage.
  bi.bmiHeader.biHeight = -image.height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  if (d.tiled) {
    void* bits = nullptr;
    UniqueBitmap tile(::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (tile && bits) {
      // At 32 bits per pixel the DIB rows need no padding, so width * height * 4 bytes fill it
      // exactly.
      std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
      UniqueBrush brush(::CreatePatternBrush(tile.get()));
      if (brush) {
        ::SetBrushOrgEx(dc, d.image.x - dx, d.image.y - dy, nullptr);
        const RECT r{d.clip.x - dx, d.clip.y - dy, d.clip.x - dx + d.clip.w, d.clip.y - dy + d.clip.h};
        ::FillRect(dc, &r, brush.get());
      }
    }
  } else {
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchDIBits(dc, d.image.x - dx, d.image.y - dy, d.image.w, d.image.h, 0, 0, image.width, image.height,
                    image.pixels.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  }
  ::RestoreDC(dc, save);
}

}  // namespace

bool OnDefaultDesktop() {
  // The handle belongs to the thread and is not closed.
  HDESK desk = ::GetThreadDesktop(::GetCurrentThreadId());  // not to be closed
  if (!desk) return false;
  wchar_t name[256] = {};
  DWORD needed = 0;
  // The size is given in bytes less one character, so the zeroed last element always stays a
  // terminator.
  if (!::GetUserObjectInformationW(desk, UOI_NAME, name, sizeof name - sizeof name[0], &needed)) return false;
  // The name is compared without regard to case.
  return ::_wcsicmp(name, L"Default") == 0;
}

WallpaperScene ReadWallpaperScene() {
  WallpaperScene scene;
  {
    ComScope com;
    // If COM cannot start, or the per-monitor read fails, control falls back to the system-wide
    // settings below.
    if (com.ok() && ReadPerMonitor(scene)) return scene;
  }
  wchar_t path[MAX_PATH + 1] = {};
  // If the call fails, the path is empty, and every monitor then shows only the background colour.
  if (!::SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0)) path[0] = L'\0';
  scene.style = StyleFromRegistry(DesktopText("Control Panel\\Desktop", "WallpaperStyle"),
                                  DesktopText("Control Panel\\Desktop", "TileWallpaper"));
  scene.background = BackgroundColor();
  for (const ScreenBox& m : MonitorBoxes()) scene.monitors.push_back({m, path});
  return scene;
}

DecodedImage DecodeImage(const std::wstring& path) {
  DecodedImage out;
  // An empty path returns an empty image without starting COM.
  if (path.empty()) return out;
  ComScope com;
  if (!com.ok()) return out;
  ComRef<IWICImagingFactory> factory;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  // The chain stops at the first failure; any ComRef already filled releases its object when it
  // leaves scope.
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.put_void())) ||
      FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return out;
  UINT w = 0, h = 0;
  // Each side is capped at 32767, so width, height and the stride w * 4 fit the int32 fields and
  // the UINT arguments.
  if (FAILED(converter->GetSize(&w, &h)) || w == 0 || h == 0 || w > 0x7FFF || h > 0x7FFF) return out;
  const uint64_t bytes = static_cast<uint64_t>(w) * h * 4;
  // 8192 x 8192 x 4 bytes is exactly the cap and is accepted; a 8193 x 8192 image is refused.
  if (bytes > kMaxImageBytes) return out;
  try {
    out.pixels.resize(static_cast<size_t>(w) * h);
  } catch (const std::bad_alloc&) { return DecodedImage{}; }
  if (FAILED(
          converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(bytes), reinterpret_cast<BYTE*>(out.pixels.data()))))
    return DecodedImage{};
  // The size is set only after the copy succeeds, so every failure leaves a 0 x 0 image.
  out.width = static_cast<int32_t>(w);
  out.height = static_cast<int32_t>(h);
  return out;
}

Snapshot DrawWallpaper(const Rect32& rect, const RECT& desk, const WallpaperScene& scene,
                       const SurfaceAllocator& surfaces) {
  // Rect32's right and bottom are inclusive, hence the +1.
  const int32_t w = rect.right - rect.left + 1;
  const int32_t h = rect.bottom - rect.top + 1;
  Snapshot snap;
  {
    // The screen DC serves only to make the compatible DC and bitmap, and it is released at the
    // end of the block.
    WindowDC screen(nullptr, ::GetDC(nullptr));
    snap = Snapshot(UniqueDC(::CreateCompatibleDC(screen.get())), surfaces.CompatibleBitmap(screen.get(), w, h));
  }
  if (!snap) return snap;
  {
    // The background is painted first, so the images cover it and the colour shows only where they
    // do not reach.
    UniqueBrush back(::CreateSolidBrush(scene.background));
    const RECT all{0, 0, w, h};
    ::FillRect(snap.dc(), &all, back.get());
  }
  if (scene.monitors.empty()) return snap;

  // Each image is decoded once, however many monitors show it.
  std::vector<std::pair<std::wstring, DecodedImage>> decoded;
  // Each returned reference is used within a single draw call, before a later call can grow the
  // vector and move its elements.
  auto image_of = [&decoded](const std::wstring& path) -> const DecodedImage& {
    for (const auto& d : decoded)
      if (d.first == path) return d.second;
    // A failed decode is cached too, as an empty image, so a bad file is tried only once and then
    // draws nothing.
    decoded.emplace_back(path, DecodeImage(path));
    return decoded.back().second;
  };
  auto draw = [&](const DecodedImage& image, const std::vector<ScreenBox>& on) {
    for (const WallpaperDraw& d : PlaceWallpaper(scene.style, image.width, image.height, on))
      DrawImage(snap.dc(), image, d, desk.left, desk.top);
  };
  if (scene.style == WallpaperStyle::Span) {
    std::vector<ScreenBox> all;
    for (const MonitorWallpaper& m : scene.monitors) all.push_back(m.monitor);
    // Span lays the first monitor's image over the rectangle that encloses every monitor.
    draw(image_of(scene.monitors.front().image), all);
  } else {
    // The other styles place each monitor's own image on that monitor alone.
    for (const MonitorWallpaper& m : scene.monitors) draw(image_of(m.image), {m.monitor});
  }
  return snap;
}

Snapshot TakeBackground(bool full_screen, const Rect32& rect, const RECT& desk, const SurfaceAllocator& surfaces,
                        bool& wallpaper) {
  // The flag starts cleared, so it is true only when the wallpaper drawing produced a snapshot.
  wallpaper = false;
  Snapshot snap;
  // Only the full-screen saver on a desktop other than Default skips the screen copy.
  const bool own_desktop = full_screen && !OnDefaultDesktop();
  if (!own_desktop) snap = CaptureDesktop(rect, desk, surfaces);
  // Full screen also falls back to the wallpaper when the copy on the Default desktop is refused.
  if (full_screen && !snap) {
    snap = DrawWallpaper(rect, desk, ReadWallpaperScene(), surfaces);
    wallpaper = static_cast<bool>(snap);
  }
  return snap;
}

}  // namespace pellow
