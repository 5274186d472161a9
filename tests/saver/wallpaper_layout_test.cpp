// The wallpaper's placement for every style, on one monitor and on several,
// and the registry texts that choose the style and the background colour.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "saver/wallpaper_layout.h"

namespace pellow {

void PrintTo(const ScreenBox& b, std::ostream* os) { *os << b.x << "," << b.y << " " << b.w << "x" << b.h; }

void PrintTo(const WallpaperDraw& d, std::ostream* os) {
  *os << "{clip " << d.clip.x << "," << d.clip.y << " " << d.clip.w << "x" << d.clip.h << ", image " << d.image.x << ","
      << d.image.y << " " << d.image.w << "x" << d.image.h << (d.tiled ? ", tiled}" : "}");
}

namespace {

using S = WallpaperStyle;

const std::vector<ScreenBox> kOne{{0, 0, 1024, 768}};
// A second monitor right of the primary, and one left of (and above) it.
const std::vector<ScreenBox> kRight{{0, 0, 800, 600}, {800, 0, 640, 480}};
const std::vector<ScreenBox> kLeft{{0, 0, 800, 600}, {-640, -100, 640, 480}};

struct Case {
  const char* name;
  S style;
  int32_t iw, ih;
  std::vector<ScreenBox> monitors;
  std::vector<WallpaperDraw> want;
};

TEST(WallpaperLayout, PlacesEachStyle) {
  const Case cases[] = {
      // Centre: the image's own size, in the middle; larger ones are cut.
      {"centre smaller", S::Center, 300, 200, kOne, {{{0, 0, 1024, 768}, {362, 284, 300, 200}}}},
      {"centre larger", S::Center, 2000, 1000, kOne, {{{0, 0, 1024, 768}, {-488, -116, 2000, 1000}}}},
      {"centre odd excess", S::Center, 301, 201, kOne, {{{0, 0, 1024, 768}, {361, 283, 301, 201}}}},
      {"centre odd deficit", S::Center, 1025, 769, kOne, {{{0, 0, 1024, 768}, {-1, -1, 1025, 769}}}},
      // Tile: tiles of the image's size from the monitor's corner.
      {"tile", S::Tile, 300, 200, kOne, {{{0, 0, 1024, 768}, {0, 0, 300, 200}, true}}},
      // Stretch: the monitor, whatever the image's shape.
      {"stretch", S::Stretch, 300, 200, kOne, {{{0, 0, 1024, 768}, {0, 0, 1024, 768}}}},
      {"stretch larger", S::Stretch, 4000, 100, kOne, {{{0, 0, 1024, 768}, {0, 0, 1024, 768}}}},
      // Fit: whole, bars on the sides the image leaves.
      {"fit wide", S::Fit, 300, 100, kOne, {{{0, 0, 1024, 768}, {0, 213, 1024, 341}}}},
      {"fit tall", S::Fit, 100, 300, kOne, {{{0, 0, 1024, 768}, {384, 0, 256, 768}}}},
      {"fit larger", S::Fit, 2048, 768, kOne, {{{0, 0, 1024, 768}, {0, 192, 1024, 384}}}},
      {"fit same shape", S::Fit, 512, 384, kOne, {{{0, 0, 1024, 768}, {0, 0, 1024, 768}}}},
      // Fill: covers, the excess cut equally on both sides.
      {"fill wide", S::Fill, 300, 100, kOne, {{{0, 0, 1024, 768}, {-640, 0, 2304, 768}}}},
      {"fill tall", S::Fill, 100, 300, kOne, {{{0, 0, 1024, 768}, {0, -1152, 1024, 3072}}}},
      {"fill smaller same shape", S::Fill, 4, 3, kOne, {{{0, 0, 1024, 768}, {0, 0, 1024, 768}}}},
      // Rounding: 1024 * 2 / 3 = 682.67 -> 683 high; (768 - 683) / 2 = 42.5 -> 42 from the top.
      {"fit rounds", S::Fit, 3, 2, kOne, {{{0, 0, 1024, 768}, {0, 42, 1024, 683}}}},
      // Two monitors: each its own drawing.
      {"centre two monitors",
       S::Center,
       300,
       200,
       kRight,
       {{{0, 0, 800, 600}, {250, 200, 300, 200}}, {{800, 0, 640, 480}, {970, 140, 300, 200}}}},
      {"stretch two monitors",
       S::Stretch,
       300,
       200,
       kRight,
       {{{0, 0, 800, 600}, {0, 0, 800, 600}}, {{800, 0, 640, 480}, {800, 0, 640, 480}}}},
      {"fit monitor left of the primary",
       S::Fit,
       300,
       100,
       kLeft,
       {{{0, 0, 800, 600}, {0, 166, 800, 267}}, {{-640, -100, 640, 480}, {-640, 33, 640, 213}}}},
      {"fill monitor left of the primary",
       S::Fill,
       100,
       100,
       kLeft,
       {{{0, 0, 800, 600}, {0, -100, 800, 800}}, {{-640, -100, 640, 480}, {-640, -180, 640, 640}}}},
      {"tile monitor left of the primary",
       S::Tile,
       64,
       64,
       kLeft,
       {{{0, 0, 800, 600}, {0, 0, 64, 64}, true}, {{-640, -100, 640, 480}, {-640, -100, 64, 64}, true}}},
      // Span: fill over the rectangle around all monitors.
      {"span side by side", S::Span, 1440, 600, kRight, {{{0, 0, 1440, 600}, {0, 0, 1440, 600}}}},
      {"span wide image", S::Span, 300, 100, kRight, {{{0, 0, 1440, 600}, {-180, 0, 1800, 600}}}},
      {"span left and above", S::Span, 100, 100, kLeft, {{{-640, -100, 1440, 700}, {-640, -470, 1440, 1440}}}},
      {"span one monitor is fill", S::Span, 300, 100, kOne, {{{0, 0, 1024, 768}, {-640, 0, 2304, 768}}}},
      // Nothing to draw.
      {"empty image", S::Stretch, 0, 200, kOne, {}},
      {"no monitor", S::Fill, 300, 200, {}, {}},
      {"monitor of no area", S::Center, 300, 200, {{0, 0, 0, 768}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceWallpaper(c.style, c.iw, c.ih, c.monitors), c.want);
  }
}

TEST(WallpaperLayout, HugeImageOnHugeDesktopDoesNotOverflow) {
  const auto d = PlaceWallpaper(S::Fit, 60000, 1, {{0, 0, 32000, 16000}});
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].image, (ScreenBox{0, 7999, 32000, 1}));
}

TEST(WallpaperLayout, StyleFromRegistry) {
  struct {
    const char* style;
    const char* tile;
    S want;
  } cases[] = {
      {"0", "0", S::Center},  {"0", "1", S::Tile}, {"", "1", S::Tile},    {"2", "0", S::Stretch},
      {"2", "1", S::Stretch}, {"6", "0", S::Fit},  {"10", "0", S::Fill},  {"22", "0", S::Span},
      {" 10 ", "", S::Fill},  {"", "", S::Center}, {"7", "0", S::Center}, {"abc", "1", S::Center},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.style) + "/" + c.tile);
    EXPECT_EQ(StyleFromRegistry(c.style, c.tile), c.want);
  }
}

TEST(WallpaperLayout, ColorFromRegistry) {
  EXPECT_EQ(ColorFromRegistry("0 0 0"), 0u);
  EXPECT_EQ(ColorFromRegistry("58 110 165"), 0xA56E3Au);
  EXPECT_EQ(ColorFromRegistry("  255   0 1 "), 0x0100FFu);
  for (const char* bad : {"", "1 2", "1 2 3 4", "256 0 0", "-1 0 0", "a b c", "1,2,3", "0001 2 3"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ColorFromRegistry(bad), std::nullopt);
  }
}

}  // namespace
}  // namespace pellow
