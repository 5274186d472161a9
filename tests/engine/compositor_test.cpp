#include "engine/compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/strips.h"

namespace pellow {
namespace {

// ---------------------------------------------------------------- rectangles

struct RectCase {
  const char* name;
  PixelBox a, b, intersection, bounds;
};

class RectTable : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTable, IntersectionAndBounds) {
  const RectCase& c = GetParam();
  EXPECT_EQ(Intersect(c.a, c.b), c.intersection);
  EXPECT_EQ(Intersect(c.b, c.a), c.intersection);
  EXPECT_EQ(Bounds(c.a, c.b), c.bounds);
  EXPECT_EQ(Bounds(c.b, c.a), c.bounds);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, RectTable,
    ::testing::Values(RectCase{"Overlapping", {0, 0, 10, 10}, {5, 6, 20, 30}, {5, 6, 10, 10}, {0, 0, 20, 30}},
                      RectCase{"Inside", {2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}, {0, 0, 10, 10}},
                      RectCase{"EdgeToEdge", {0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}},
                      RectCase{"Apart", {-30, -30, -20, -20}, {5, 5, 6, 6}, {}, {-30, -30, 6, 6}},
                      RectCase{"EmptyCountsForNothing", {7, 7, 7, 9}, {1, 2, 3, 4}, {}, {1, 2, 3, 4}},
                      RectCase{"BothEmpty", {7, 7, 7, 9}, {3, 3, 1, 1}, {}, {}}),
    [](const ::testing::TestParamInfo<RectCase>& i) { return std::string(i.param.name); });

TEST(BlockAt, ClampsWhatDoesNotFitIn32Bits) {
  EXPECT_EQ(BlockAt(-5, 7, 10, 3), (PixelBox{-5, 7, 5, 10}));
  EXPECT_EQ(BlockAt(INT32_MAX - 2, INT32_MIN, 10, 10), (PixelBox{INT32_MAX - 2, INT32_MIN, INT32_MAX, INT32_MIN + 10}));
}

// ---------------------------------------------------------------- drawing, against a model of the blits

// A sprite image whose transparent pixels (colour 0) form a ring and a hole:
// the model below knows only "transparent or not".
struct Image {
  int32_t width, height;
  std::vector<uint32_t> colours, mask, blacked;
  Image(int32_t w, int32_t h) : width(w), height(h) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const bool transparent = x == 0 || y == 0 || x == w - 1 || y == h - 1 || (x + 2 * y) % 7 == 0;
        const uint32_t c = transparent ? 0u : 0x00800000u + static_cast<uint32_t>(y * 256 + x + 1);
        colours.push_back(c);
        // The mask as GDI turns a monochrome mask into 32 bits: ones in the
        // colour bits only; the high byte of what shows through is kept as 0.
        mask.push_back(transparent ? 0x00FFFFFFu : 0u);
        blacked.push_back(c);
      }
  }
  MaskedImage View() const { return MaskedImage{mask.data(), blacked.data(), width, height}; }
  bool Transparent(int32_t x, int32_t y) const { return colours[static_cast<size_t>(y) * width + x] == 0; }
  uint32_t At(int32_t x, int32_t y) const { return colours[static_cast<size_t>(y) * width + x]; }
};

struct Plane {
  int32_t width, height;
  std::vector<uint32_t> px;
  Plane(int32_t w, int32_t h, uint32_t seed) : width(w), height(h), px(static_cast<size_t>(w) * h) {
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = 0xFF000000u | ((static_cast<uint32_t>(i) * 2654435761u + seed) & 0xFFFFFF);
  }
  bool Has(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t& At(int32_t x, int32_t y) { return px[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int32_t x, int32_t y) const { return px[static_cast<size_t>(y) * width + x]; }
  PixelPlane View() { return PixelPlane{px.data(), width, height}; }
  ConstPixelPlane ConstView() const { return ConstPixelPlane{px.data(), width, height}; }
};

bool InStrip(const Strip& s, int32_t x, int32_t y) {
  return !s.Empty() && x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height;
}

// The masked blit and the strip copies written out pixel by pixel, as the
// screen gets them: the frame goes through a work bitmap that starts black and
// takes what the source surface has; copies from a surface are clipped to it.
Plane Model(const Plane& before, const Plane& background, const Image& img, const SpriteFrame& f) {
  Plane out = before;
  for (int32_t y = f.posY; y < f.posY + f.height; ++y)
    for (int32_t x = f.posX; x < f.posX + f.width; ++x) {
      if (!out.Has(x, y)) continue;
      uint32_t under = 0;
      if (f.tracers) {
        under = before.At(x, y);
      } else if (!f.blank && background.Has(x, y)) {
        under = background.At(x, y);
      }
      const int32_t sx = f.srcX + x - f.posX, sy = f.srcY + y - f.posY;
      out.At(x, y) = img.Transparent(sx, sy) ? (under & 0x00FFFFFF) : img.At(sx, sy);
    }
  if (f.tracers || (f.posX == f.prevX && f.posY == f.prevY)) return out;
  const UncoveredStrips s = ComputeStrips(f.prevX, f.prevY, f.posX, f.posY, f.width, f.height);
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x) {
      if (!InStrip(s.vertical, x, y) && !InStrip(s.horizontal, x, y)) continue;
      if (f.blank) {
        out.At(x, y) = 0;
      } else if (background.Has(x, y)) {
        out.At(x, y) = background.At(x, y);
      }
    }
  return out;
}

struct FrameCase {
  const char* name;
  SpriteFrame frame;
  int32_t backW = 90, backH = 70;  // the surface is 90 x 70
};

class DrawSpriteFrameTable : public ::testing::TestWithParam<FrameCase> {};

// The pixels are the model's, and the rectangles reported cover every pixel
// that changed and lie on the surface.
TEST_P(DrawSpriteFrameTable, GivesTheBlitsPixelsAndReportsWhatItWrote) {
  const FrameCase& c = GetParam();
  const Image img(24, 20);
  const Plane background(c.backW, c.backH, 99);
  Plane surface(90, 70, 7);
  const Plane want = Model(surface, background, img, c.frame);
  const Plane before = surface;
  const WrittenRects w = DrawSpriteFrame(surface.View(), background.ConstView(), img.View(), c.frame);

  int32_t changed = 0;
  for (int32_t y = 0; y < surface.height; ++y)
    for (int32_t x = 0; x < surface.width; ++x) {
      ASSERT_EQ(surface.At(x, y), want.At(x, y)) << x << "," << y;
      if (surface.At(x, y) == before.At(x, y)) continue;
      ++changed;
      bool covered = false;
      for (int32_t i = 0; i < w.count; ++i) {
        const PixelBox& r = w.rects[i];
        covered |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      }
      ASSERT_TRUE(covered) << x << "," << y;
    }
  EXPECT_GT(changed, 0);
  ASSERT_LE(w.count, 3);
  for (int32_t i = 0; i < w.count; ++i) {
    EXPECT_FALSE(w.rects[i].Empty());
    EXPECT_EQ(Intersect(w.rects[i], PixelBox{0, 0, 90, 70}), w.rects[i]);
  }
}

constexpr SpriteFrame Frame(int32_t prevX, int32_t prevY, int32_t posX, int32_t posY, bool tracers = false,
                            bool blank = false, int32_t w = 24, int32_t h = 20, int32_t srcX = 0, int32_t srcY = 0) {
  return SpriteFrame{prevX, prevY, posX, posY, w, h, srcX, srcY, tracers, blank};
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DrawSpriteFrameTable,
    ::testing::Values(FrameCase{"SmallMove", Frame(30, 30, 33, 28)}, FrameCase{"NoMove", Frame(30, 30, 30, 30)},
                      FrameCase{"MoveLargerThanTheSprite", Frame(10, 10, 50, 45)},
                      FrameCase{"UpAndLeft", Frame(40, 30, 31, 22)},
                      FrameCase{"PartlyOffTheLeftAndTop", Frame(2, 3, -7, -5)},
                      FrameCase{"PartlyOffTheRightAndBottom", Frame(70, 55, 78, 60)},
                      FrameCase{"BackFromOffTheSurface", Frame(-15, 60, -4, 52)},
                      FrameCase{"WhollyOffTheSurface", Frame(85, 65, 95, 75)},
                      FrameCase{"PastASmallerBackground", Frame(40, 30, 46, 36), 55, 45},
                      FrameCase{"Tracers", Frame(30, 30, 36, 24, true)},
                      FrameCase{"TracersOffTheSurface", Frame(80, 60, 75, 62, true)},
                      FrameCase{"Blank", Frame(30, 30, 26, 35, false, true)},
                      FrameCase{"BlankPastASmallerBackground", Frame(40, 30, 46, 36, false, true), 55, 45},
                      FrameCase{"BlockInsideTheImage", Frame(20, 20, 25, 22, false, false, 11, 9, 12, 10)}),
    [](const ::testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

TEST(DrawSpriteFrame, ReportsTheNewImageThenTheStripsClippedToTheSurface) {
  const Image img(24, 20);
  const Plane background(90, 70, 3);
  Plane surface(90, 70, 4);
  // (+3, -2) from (80, 10): a 3 x 18 strip at (80, 10), a 24 x 2 strip at (80,
  // 28), each cut at the right edge.
  const WrittenRects w = DrawSpriteFrame(surface.View(), background.ConstView(), img.View(), Frame(80, 10, 83, 8));
  ASSERT_EQ(w.count, 3);
  EXPECT_EQ(w.rects[0], (PixelBox{83, 8, 90, 28}));
  EXPECT_EQ(w.rects[1], (PixelBox{80, 10, 83, 28}));
  EXPECT_EQ(w.rects[2], (PixelBox{80, 28, 90, 30}));

  // With tracers only the image; off the surface, nothing.
  EXPECT_EQ(DrawSpriteFrame(surface.View(), background.ConstView(), img.View(), Frame(10, 10, 13, 8, true)).count, 1);
  EXPECT_EQ(DrawSpriteFrame(surface.View(), background.ConstView(), img.View(), Frame(-40, 10, -30, 8)).count, 0);
}

// Over the surface itself, the pixels under the image are those it held just
// before: an image laid twice on the same place shows the first through the
// second's holes, as the screen does with tracers.
TEST(PaintMaskedBlock, OverTheSurfaceItselfShowsWhatItHeld) {
  const Image img(24, 20);
  Plane surface(60, 50, 11);
  const Plane before = surface;
  PixelPlane view = surface.View();
  const ConstPixelPlane self{surface.px.data(), surface.width, surface.height};
  EXPECT_EQ(PaintMaskedBlock(view, &self, img.View(), 0, 0, 10, 12, 24, 20), (PixelBox{10, 12, 34, 32}));
  for (int32_t y = 12; y < 32; ++y)
    for (int32_t x = 10; x < 34; ++x) {
      const uint32_t want = img.Transparent(x - 10, y - 12) ? (before.At(x, y) & 0x00FFFFFF) : img.At(x - 10, y - 12);
      ASSERT_EQ(surface.At(x, y), want) << x << "," << y;
    }
  EXPECT_EQ(surface.At(9, 12), before.At(9, 12));
  EXPECT_EQ(surface.At(34, 31), before.At(34, 31));
}

TEST(RestoreBlock, CopiesOnlyWhatBothSurfacesHaveOrFillsBlack) {
  Plane surface(40, 30, 1);
  const Plane from(25, 20, 2);
  const Plane before = surface;
  const ConstPixelPlane src = from.ConstView();
  EXPECT_EQ(RestoreBlock(surface.View(), &src, PixelBox{20, 15, 35, 28}), (PixelBox{20, 15, 25, 20}));
  EXPECT_EQ(RestoreBlock(surface.View(), nullptr, PixelBox{-3, 25, 4, 40}), (PixelBox{0, 25, 4, 30}));
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      uint32_t want = before.At(x, y);
      if (x >= 20 && x < 25 && y >= 15 && y < 20) want = from.At(x, y);
      if (x < 4 && y >= 25) want = 0;
      ASSERT_EQ(surface.At(x, y), want) << x << "," << y;
    }
}

// ---------------------------------------------------------------- steps that are not shown

// A crowd of sprites on a small surface, overlapping all the time, some
// leaving it: the steps between the ones shown restore only their strips, and
// every step shown holds the pixels that drawing every step in full gives;
// so it does when the strips are restored only where a tracker says the
// surface may differ from the background, every step drawn or not.
TEST(DrawSpriteFrame, StepsNotShownNeedOnlyTheirStrips) {
  struct Case {
    const char* name;
    bool blank, tracers;
    int32_t backW, backH;
  };
  const Case cases[] = {{"over the background", false, false, 90, 70},
                        {"blank", true, false, 90, 70},
                        {"tracers (every step drawn)", false, true, 90, 70},
                        {"background smaller than the surface (every step drawn)", false, false, 60, 50}};
  const Image img(24, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Plane background(c.backW, c.backH, 5);
    Plane full(90, 70, 0), skipping(90, 70, 0);
    for (int32_t y = 0; y < 70; ++y)
      for (int32_t x = 0; x < 90; ++x) full.At(x, y) = c.blank || !background.Has(x, y) ? 0u : background.At(x, y);
    skipping = full;
    Plane tracked = full, trackedSkipping = full;
    BackgroundTracker tracker, trackerSkipping;

    constexpr int kSprites = 7;
    int32_t x[kSprites], y[kSprites], px[kSprites], py[kSprites];
    uint32_t r = 12345;
    auto next = [&](int32_t n) {
      r = r * 1103515245u + 12345u;
      return static_cast<int32_t>((r >> 16) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < kSprites; ++i) {
      px[i] = x[i] = next(80) - 5;
      py[i] = y[i] = next(60) - 5;
      ASSERT_EQ(tracker.AddSprite(), i);
      ASSERT_EQ(trackerSkipping.AddSprite(), i);
    }
    tracker.ShowsBackground();
    trackerSkipping.ShowsBackground();
    int64_t restoredFully = 0, restoredTracked = 0;
    auto area = [](const WrittenRects& w) {
      int64_t a = 0;
      for (int32_t k = w.drewImage ? 1 : 0; k < w.count; ++k)
        a += int64_t{w.rects[k].right - w.rects[k].left} * (w.rects[k].bottom - w.rects[k].top);
      return a;
    };
    int shown = 0;
    for (int step = 0; step < 400; ++step) {
      // One step in three shown on average, up to six hidden in a row; now
      // and then a sprite stands still or jumps.
      const bool show = next(3) == 0 || step % 7 == 6;
      for (int i = 0; i < kSprites; ++i) {
        const SpriteFrame f{px[i], py[i], x[i], y[i], 24, 20, 0, 0, c.tracers, c.blank};
        DrawSpriteFrame(full.View(), background.ConstView(), img.View(), f);
        tracker.DrawFrame(tracked.View(), background.ConstView(), img.View(), f, i);
        SpriteFrame g = f;
        g.stripsOnly = !show;
        restoredFully += area(DrawSpriteFrame(skipping.View(), background.ConstView(), img.View(), g));
        restoredTracked +=
            area(trackerSkipping.DrawFrame(trackedSkipping.View(), background.ConstView(), img.View(), g, i));
        px[i] = x[i];
        py[i] = y[i];
        const int32_t jump = next(20) == 0 ? 30 : 4;
        if (next(8) != 0) {
          x[i] = std::clamp(x[i] + next(2 * jump + 1) - jump, -30, 100);
          y[i] = std::clamp(y[i] + next(2 * jump + 1) - jump, -30, 80);
        }
      }
      ASSERT_EQ(tracked.px, full.px) << "step " << step << ", tracked";
      if (!show) continue;
      ++shown;
      ASSERT_EQ(skipping.px, full.px) << "step " << step;
      ASSERT_EQ(trackedSkipping.px, full.px) << "step " << step << ", tracked";
    }
    EXPECT_GT(shown, 100);
    // The tracker follows the plain cases only, and there restores less (in
    // this crowd, not much less).
    EXPECT_EQ(trackerSkipping.Known(), !c.tracers);
    if (trackerSkipping.Known()) { EXPECT_LT(restoredTracked, restoredFully); }
  }
}

}  // namespace
}  // namespace pellow
