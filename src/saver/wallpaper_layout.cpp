// The wallpaper's placement: pure arithmetic over pixel rectangles.
#include "saver/wallpaper_layout.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace pellow {

namespace {

// Strips blanks from both ends; an all-blank string gives an empty result, because `b` reaches `e`
// in the first loop and the second loop never runs.
std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// a * b / c to the nearest integer, halves up; a, b, c positive.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  // The product is taken in 64 bits, so sizes of several thousand pixels multiply without overflow
  // before the division.
  const int64_t p = static_cast<int64_t>(a) * b;
  // Doubling the numerator and adding c gives floor(p / c + 1/2), which rounds halves up: with a =
  // 3, b = 1, c = 2, (6 + 2) / 4 = 2 for 1.5.
  return static_cast<int32_t>((2 * p + c) / (2 * static_cast<int64_t>(c)));
}

// Floor of v / 2, negative values included.
int32_t HalfDown(int32_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// The image scaled to fit inside (cover = false) or to cover (cover = true)
// the box, centred on it.
ScreenBox Scaled(const ScreenBox& box, int32_t iw, int32_t ih, bool cover) {
  // The image is wider than the box, relative to its height, when
  // iw / ih > box.w / box.h.
  const bool wider = static_cast<int64_t>(iw) * box.h > static_cast<int64_t>(ih) * box.w;
  // Fit of a wider image, or fill of a narrower one, takes the box's width. Example: fit 1600 x
  // 900 in 1280 x 1024 is wider (1638400 > 1152000), so w = 1280 and h = MulDivRound(900, 1280,
  // 1600) = 720.
  int32_t w, h;
  if (wider != cover) {
    w = box.w;
    h = MulDivRound(ih, box.w, iw);
  } else {
    h = box.h;
    w = MulDivRound(iw, box.h, ih);
  }
  // HalfDown floors, so the odd pixel always goes to the right or bottom. With a box 10 wide and
  // an image 5 wide, the offset is 2. With a box 5 wide and an image 10 wide, the offset is -3,
  // which cuts 3 pixels on the left and 2 on the right.
  return {box.x + HalfDown(box.w - w), box.y + HalfDown(box.h - h), w, h};
}

}  // namespace

bool operator==(const ScreenBox& a, const ScreenBox& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool operator==(const WallpaperDraw& a, const WallpaperDraw& b) {
  return a.clip == b.clip && a.image == b.image && a.tiled == b.tiled;
}

WallpaperStyle StyleFromRegistry(const std::string& wallpaper_style, const std::string& tile_wallpaper) {
  const std::string style = Trimmed(wallpaper_style);
  // The trimmed text is compared exactly, so "02" or "2.0" is not stretch and falls through to
  // centre.
  if (style == "2") return WallpaperStyle::Stretch;
  if (style == "6") return WallpaperStyle::Fit;
  if (style == "10") return WallpaperStyle::Fill;
  if (style == "22") return WallpaperStyle::Span;
  // A later value never overrides an earlier match: "2" with TileWallpaper "1" is still stretch.
  if ((style == "0" || style.empty()) && Trimmed(tile_wallpaper) == "1") return WallpaperStyle::Tile;
  return WallpaperStyle::Center;
}

std::vector<WallpaperDraw> PlaceWallpaper(WallpaperStyle style, int32_t image_w, int32_t image_h,
                                          const std::vector<ScreenBox>& monitors) {
  std::vector<WallpaperDraw> draws;
  // A non-positive image size gives no drawings, which also keeps Scaled and MulDivRound from
  // dividing by zero.
  if (image_w <= 0 || image_h <= 0) return draws;
  std::vector<ScreenBox> boxes;
  for (const ScreenBox& m : monitors)
    if (m.w > 0 && m.h > 0) boxes.push_back(m);
  if (boxes.empty()) return draws;

  if (style == WallpaperStyle::Span) {
    // The bounding rectangle is kept in 64 bits because x + w can exceed int32 range before the
    // width is taken.
    int64_t l = boxes[0].x, t = boxes[0].y, r = l + boxes[0].w, b = t + boxes[0].h;
    for (const ScreenBox& m : boxes) {
      l = std::min<int64_t>(l, m.x);
      t = std::min<int64_t>(t, m.y);
      r = std::max<int64_t>(r, static_cast<int64_t>(m.x) + m.w);
      b = std::max<int64_t>(b, static_cast<int64_t>(m.y) + m.h);
    }
    const ScreenBox all{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r - l),
                        static_cast<int32_t>(b - t)};
    // Span clips to the whole bounding rectangle, including any gaps between monitors; fill covers
    // it, centred.
    draws.push_back({all, Scaled(all, image_w, image_h, true), false});
    return draws;
  }

  for (const ScreenBox& m : boxes) {
    switch (style) {
      // Only the first tile is placed, at the monitor's corner and at native size; the drawer
      // repeats it.
      case WallpaperStyle::Tile: draws.push_back({m, {m.x, m.y, image_w, image_h}, true}); break;
      case WallpaperStyle::Stretch: draws.push_back({m, m, false}); break;
      case WallpaperStyle::Fit: draws.push_back({m, Scaled(m, image_w, image_h, false), false}); break;
      case WallpaperStyle::Fill: draws.push_back({m, Scaled(m, image_w, image_h, true), false}); break;
      case WallpaperStyle::Center:
      default:
        // Centre keeps the native size, so the offsets go negative and the image is cut when it is
        // larger than the monitor.
        draws.push_back({m, {m.x + HalfDown(m.w - image_w), m.y + HalfDown(m.h - image_h), image_w, image_h}, false});
        break;
    }
  }
  return draws;
}

std::optional<uint32_t> ColorFromRegistry(const std::string& text) {
  std::istringstream in(text);
  int32_t c[3];
  // Each of the three words must be one to three ASCII digits. A sign, a decimal point or a fourth
  // digit rejects the text, so stoi never sees anything it cannot parse.
  for (int32_t& v : c) {
    std::string word;
    if (!(in >> word) || word.size() > 3 ||
        !std::all_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      return std::nullopt;
    v = std::stoi(word);
    // "256" passes the digit check and is rejected here.
    if (v > 255) return std::nullopt;
  }
  std::string rest;
  if (in >> rest) return std::nullopt;
  // Red goes in the low byte, the COLORREF order: "255 128 0" gives 0x000080FF.
  return static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]) << 16;
}

}  // namespace pellow
