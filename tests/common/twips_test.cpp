// Twips and points to pixels at the DPIs of usual monitors (100, 125, 150 and
// 200 %), with the dialogs' own numbers.
#include "common/twips.h"

#include <gtest/gtest.h>

#include <climits>

namespace pellow {
namespace {

constexpr int kDpis[] = {96, 120, 144, 192};

TEST(Twips, ToPixelsRoundsToTheNearestHalvesAwayFromZero) {
  struct Case {
    int twips, dpi, pixels;
  };
  // clang-format off
  const Case cases[] = {
      {15, 96, 1},    {7, 96, 0},     {8, 96, 1},       // 15 twips a pixel at 100 %
      {6, 120, 1},    {5, 120, 0},    {5, 144, 1},      // exact halves go up
      {-5, 144, -1},  {-4, 144, 0},   {-6, 120, -1},    // and down below zero
      {1440, 96, 96}, {1440, 120, 120}, {1440, 144, 144}, {1440, 192, 192},
      // The settings dialog's outer width and height, the logo panel's top.
      {6045, 96, 403}, {6045, 120, 504}, {6045, 144, 605}, {6045, 192, 806},
      {4050, 96, 270}, {4050, 120, 338}, {4050, 144, 405}, {4050, 192, 540},
      {3720, 96, 248}, {3720, 120, 310}, {3720, 144, 372}, {3720, 192, 496},
      // The exit prompt's client area.
      {3855, 96, 257}, {3855, 120, 321}, {3855, 144, 386}, {3855, 192, 514},
      {1575, 96, 105}, {1575, 120, 131}, {1575, 144, 158}, {1575, 192, 210},
      {0, 192, 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
}

TEST(Twips, ScaleRoundedNeitherOverflowsNorLosesTheSign) {
  EXPECT_EQ(ScaleRounded(2000000000, 192, 1440), 266666667);  // the product needs 64 bits
  EXPECT_EQ(ScaleRounded(INT_MAX, 2, 1), INT_MAX);
  EXPECT_EQ(ScaleRounded(INT_MIN, 2, 1), INT_MIN);
  EXPECT_EQ(ScaleRounded(3, 1, -2), -2);  // -1.5
  EXPECT_EQ(ScaleRounded(-3, -1, 2), 2);  // 1.5
}

TEST(Twips, RectanglesConvertTheirEdges) {
  // Affiche(1) and Bouton(1) of the password dialog.
  EXPECT_EQ(TwipsToPixels(TwipsRect{120, 120, 2175, 255}, 96), (PixelRect{8, 8, 145, 17}));
  EXPECT_EQ(TwipsToPixels(TwipsRect{120, 120, 2175, 255}, 144), (PixelRect{12, 12, 218, 26}));
  EXPECT_EQ(TwipsToPixels(TwipsRect{3000, 1680, 975, 375}, 120), (PixelRect{250, 140, 81, 31}));
  EXPECT_EQ(TwipsToPixels(TwipsRect{3000, 1680, 975, 375}, 192), (PixelRect{400, 224, 130, 50}));
  // Width alone would give 1 pixel here; the edges 0.5 and 1 give none.
  EXPECT_EQ(TwipsToPixels(TwipsRect{5, 5, 5, 5}, 144), (PixelRect{1, 1, 0, 0}));
}

TEST(Twips, NeighboursStayEdgeToEdgeAtEveryDpi) {
  // The three password boxes stand one under the other, 480 twips high; the
  // slider frames' column and the logo buttons' row likewise in odd steps.
  for (int dpi = 72; dpi <= 480; ++dpi) {
    for (int top : {0, 480, 960}) {
      const PixelRect upper = TwipsToPixels(TwipsRect{2520, top, 2535, 480}, dpi);
      const PixelRect lower = TwipsToPixels(TwipsRect{2520, top + 480, 2535, 480}, dpi);
      ASSERT_EQ(upper.top + upper.height, lower.top) << "dpi " << dpi << " top " << top;
    }
    const PixelRect left = TwipsToPixels(TwipsRect{1695, 3495, 1695, 135}, dpi);
    const PixelRect right = TwipsToPixels(TwipsRect{3390, 3495, 615, 135}, dpi);
    ASSERT_EQ(left.left + left.width, right.left) << "dpi " << dpi;
  }
}

TEST(Twips, FontHeightsForTheDialogsFonts) {
  struct Case {
    double points;
    int heights[4];  // at 96, 120, 144, 192
  };
  // clang-format off
  const Case cases[] = {
      {8.25, {-11, -14, -17, -22}},   // the dialog font, the password dialog's status line
      {6.75, {-9, -11, -14, -18}},    // the web address under the settings
      {9.75, {-13, -16, -20, -26}},   // the password dialog's labels
      {15.75, {-21, -26, -32, -42}},  // the password boxes
  };
  // clang-format on
  for (const Case& c : cases)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(FontHeightForDpi(c.points, kDpis[i]), c.heights[i]) << c.points << " pt at " << kDpis[i];
}

}  // namespace
}  // namespace pellow
