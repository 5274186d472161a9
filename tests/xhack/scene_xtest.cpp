// The hack's scene: the saver's sprites on a frame in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/random.h"
#include "xhack/logos.h"
#include "xhack/options.h"
#include "xhack/scene.h"

namespace pellow {
namespace {

// Gives a desktop picture whose pixels vary with x and y, so a misplaced pixel shows. At 1,2 the
// red is 10, the green 21 and the blue 0x40 | 3, which gives 0x0A1543. The 0x40 in blue keeps
// every pattern pixel non-zero.
Image Pattern(int32_t w, int32_t h) {
  Image img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h))};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      img.px[static_cast<size_t>(y) * static_cast<size_t>(w) + x] =
          ((x * 7 + 3) & 0xFF) << 16 | ((y * 5 + 11) & 0xFF) << 8 | (0x40 | ((x ^ y) & 0x3F));
  return img;
}

// Twenty sprites with random speeds crowd the area, so overlaps are likely within the steps the
// tests run.
SettingsRecord Busy(bool tracers, bool blank) {
  SettingsRecord s = DefaultHackSettings();
  s.SpriteCount = 20;
  s.SpeedRandom = true;
  s.TracersOn = tracers;
  s.Blank = blank;
  return s;
}

// Every pixel that differs from the frame before a step must lie inside one of the boxes Step
// returns. A caller copying only those boxes would otherwise miss it.
TEST(Scene, EachStepReportsEveryPixelItChanged) {
  for (const bool tracers : {false, true}) {
    for (const bool blank : {false, true}) {
      // Reseeding before each scene makes every combination start from the same sprites.
      Randomize(7);
      Scene scene(Busy(tracers, blank), *LoadLogo(102), Pattern(240, 180), 240, 180);
      for (int step = 0; step < 120; ++step) {
        const std::vector<uint32_t> before = scene.Frame().px;
        const std::vector<PixelBox> rects = scene.Step();
        auto written = [&](int32_t x, int32_t y) {
          for (const PixelBox& r : rects)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
          return false;
        };
        const Image& now = scene.Frame();
        for (int32_t y = 0; y < now.height; ++y)
          for (int32_t x = 0; x < now.width; ++x)
            if (now.At(x, y) != before[static_cast<size_t>(y) * static_cast<size_t>(now.width) + x]) {
              ASSERT_TRUE(written(x, y)) << "step " << step << " pixel " << x << "," << y << " tracers " << tracers
                                         << " blank " << blank;
            }
      }
    }
  }
}

// With a black background and no tracers, the lit pixels after 200 steps cannot outnumber the
// three sprites' areas. Pixels left lit behind a moving sprite, or pattern pixels showing through,
// would push the count above that.
TEST(Scene, OverBlackOnlyLogoPixelsAreLitAndWithoutTracersTheyDoNotPileUp) {
  Randomize(11);
  SettingsRecord s = Busy(false, true);
  s.SpriteCount = 3;
  Scene scene(s, *LoadLogo(101), Pattern(300, 200), 300, 200);
  for (int i = 0; i < 200; ++i) scene.Step();
  // What the three sprites cover at most, against what is lit.
  int64_t lit = 0, covered = 0;
  for (const uint32_t p : scene.Frame().px) lit += p != 0;
  for (const HackSprite& sp : scene.Sprites()) covered += int64_t{sp.uWidth} * sp.uHeight;
  EXPECT_GT(lit, 0);
  EXPECT_LE(lit, covered);
}

// Two scenes built after the same seed must reach the same frame after 50 steps.
TEST(Scene, ARunIsFixedByItsSeedAndTheSpritesStartAsTheSaversDo) {
  const SettingsRecord s = Busy(true, false);
  Randomize(3);
  Scene a(s, *LoadLogo(103), Pattern(200, 150), 200, 150);
  Randomize(3);
  Scene b(s, *LoadLogo(103), Pattern(200, 150), 200, 150);
  for (int i = 0; i < 50; ++i) {
    a.Step();
    b.Step();
  }
  EXPECT_EQ(a.Frame(), b.Frame());
  for (const HackSprite& sp : a.Sprites()) {
    // Random sizes 25 % to 150 % of the 38 x 38 diamond; mass from the factor.
    EXPECT_GE(sp.uWidth, 9);
    // A factor of 150 % on the 38-pixel logo gives 57.
    EXPECT_LE(sp.uWidth, 57);
    EXPECT_GE(sp.Mass, 6);
    EXPECT_LE(sp.Mass, 225);
    // The bounce border is the area's width less four fifths of the sprite's width, rounded. For
    // example, a 40-pixel sprite gets 200 − 32 = 168.
    EXPECT_EQ(sp.BdrX, 200 - static_cast<int32_t>(std::nearbyint(sp.uWidth * 0.8)));
  }
}

TEST(Scene, APreviewSmallerThanTheScreenShrinksTheLogosButNotTheirMass) {
  SettingsRecord s = DefaultHackSettings();
  s.SizeRandom = false;
  s.SpriteSize = 100;
  s.SpriteCount = 1;
  Scene full(s, *LoadLogo(102), Pattern(480, 390), 480, 390);
  // The last two arguments are the screen the sizes are meant for. A 48 × 39 picture against a 480
  // × 390 screen is a tenth of it, so the 48 × 39 logo becomes 4.8 × 3.9, drawn as 5 × 4.
  Scene preview(s, *LoadLogo(102), Pattern(48, 39), 480, 390);
  EXPECT_EQ(full.Sprites()[0].uWidth, 48);
  EXPECT_EQ(full.Sprites()[0].uHeight, 39);
  EXPECT_EQ(preview.Sprites()[0].uWidth, 5);
  EXPECT_EQ(preview.Sprites()[0].uHeight, 4);
  // Mass stays that of the full-screen sprite, whatever size is drawn.
  EXPECT_EQ(preview.Sprites()[0].Mass, full.Sprites()[0].Mass);
}

TEST(Scene, AfterAResizeTheSpritesKeepTheirSizeAndStayInTheNewArea) {
  Randomize(5);
  SettingsRecord s = Busy(false, false);
  Scene scene(s, *LoadLogo(101), Pattern(640, 480), 640, 480);
  for (int i = 0; i < 30; ++i) scene.Step();
  std::vector<int32_t> widths;
  for (const HackSprite& sp : scene.Sprites()) widths.push_back(sp.uWidth);
  // Resize takes a new desktop picture, and the frame takes on its size.
  scene.Resize(Pattern(200, 160));
  EXPECT_EQ(scene.Frame().width, 200);
  EXPECT_EQ(scene.Frame().height, 160);
  for (int i = 0; i < 400; ++i) scene.Step();
  for (size_t i = 0; i < widths.size(); ++i) {
    const HackSprite& sp = scene.Sprites()[i];
    EXPECT_EQ(sp.uWidth, widths[i]);
    // Back inside, give or take one step and the separation of a collision.
    EXPECT_LE(sp.X, sp.BdrX + 60) << i;
    EXPECT_LE(sp.Y, sp.BdrY + 60) << i;
    // The border is recomputed for the new 200-pixel width.
    EXPECT_LE(sp.BdrX, 200);
  }
  // Still drawing: logo pixels over the new picture.
  EXPECT_NE(scene.Frame(), Pattern(200, 160));
}

}  // namespace
}  // namespace pellow
