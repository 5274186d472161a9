// The same frames on both systems: from the same settings, seed and logo
// bitmaps, the Linux hack's scene composes, step after step, the very pixels
// the Windows saver's sprites put on their window, and its sprites are where
// the Windows sprites are. The logo stretched to each size is the only thing
// the two programs make differently (the system's stretch on Windows), so the
// hack is given the Windows sprites' bitmaps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/logo_cache_win.h"
#include "engine/surfaces_win.h"
#include "saver/saver_rules.h"
#include "xhack/options.h"
#include "xhack/scene.h"

namespace pellow {
namespace {

Image ToImage(const test::Picture& p) { return Image{p.width, p.height, p.px}; }

// Where the two pictures first differ, or empty text when they are equal.
std::string FirstDifference(const std::vector<uint32_t>& windows, const Image& hack) {
  if (windows.size() != hack.px.size()) return "sizes differ";
  for (size_t i = 0; i < windows.size(); ++i) {
    if (windows[i] != hack.px[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel %d,%d: Windows %06x, hack %06x", static_cast<int>(i % hack.width),
                    static_cast<int>(i / hack.width), windows[i], hack.px[i]);
      return text;
    }
  }
  return {};
}

struct Case {
  const char* name;
  bool tracers, blank, sizeRandom;
  int32_t logo;
};

TEST(SameFrames, TheHackComposesTheWindowsSaversFramesPixelForPixel) {
  // clang-format off
  const Case cases[] = {
      {"over the desktop", false, false, true, 101},
      {"tracers over the desktop", true, false, true, 102},
      {"over black", false, true, true, 103},
      {"tracers over black, one size", true, true, false, 102},
  };
  // clang-format on
  constexpr int32_t W = 400, H = 300;
  const Draw rnd = [] { return Rnd(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRecord s = DefaultHackSettings();
    s.SpriteCount = 16;
    s.SizeRandom = c.sizeRandom;
    s.SpriteSize = 120;
    s.SpeedRandom = true;
    s.TracersOn = c.tracers;
    s.Blank = c.blank;
    s.gidb_bitmap = c.logo;

    test::Surface back(W, H), dest(W, H);
    ASSERT_TRUE(back.Valid() && dest.Valid());
    back.Fill(test::Pattern);
    if (c.blank) {
      dest.Fill([](int32_t, int32_t) { return 0u; });  // the window's black
    } else {
      dest.CopyFrom(back);  // the snapshot painted on the window
    }

    // The Windows saver's sprites, made as its window's load makes them.
    Randomize(2024);
    SpriteCanvases canvases;
    SpriteList sprites;
    {
      ssEngine engine(canvases);
      for (int32_t i = 0; i < s.SpriteCount; ++i) {
        const float f = SizeFactor(s, rnd);
        float sw = f, sh = f;
        auto sp = engine.CreateSprite(nullptr, back.dc(), test::FullScreenArea(), s.gidb_bitmap, 0, 1, 1, 1, sw, sh, i);
        ASSERT_TRUE(sp);
        sp->DestHDC = dest.dc();
        const SpriteStart st = StartOf(s, f, sp->uWidth, sp->uHeight, W, H, rnd);
        sp->BdrX = st.BdrX;
        sp->BdrY = st.BdrY;
        sp->Dx = st.Dx;
        sp->Dy = st.Dy;
        sp->X = st.X;
        sp->Y = st.Y;
        sp->DDx = 1;
        sp->DDy = 1;
        sp->TRACERS = s.TracersOn;
        sp->Blank = s.Blank;
        sprites.push_back(std::move(sp));
      }
    }

    // The hack's scene from the same seed, the same logo and desktop.
    Randomize(2024);
    Scene scene(s, ToImage(test::ReadBitmap(LogoCachePicture())), Image{W, H, back.Pixels()}, W, H);
    ASSERT_EQ(scene.Sprites().size(), sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
      HackSprite& h = scene.Sprites()[i];
      const ssSprite& w = *sprites[i];
      ASSERT_EQ(h.uWidth, w.uWidth) << i;
      ASSERT_EQ(h.uHeight, w.uHeight) << i;
      EXPECT_EQ(h.Mass, w.Mass) << i;
      h.SetImage(ToImage(test::ReadBitmap(w.hBitmap)));
    }

    // Bounces off the edges only turn speeds round; a collision changes them.
    bool collided = false;
    std::vector<std::pair<int32_t, int32_t>> speeds;
    for (const HackSprite& h : scene.Sprites()) speeds.emplace_back(std::abs(h.Dx), std::abs(h.Dy));
    for (int tick = 1; tick <= 400; ++tick) {
      test::Tick(canvases, sprites);
      scene.Step();
      for (size_t i = 0; i < sprites.size(); ++i) {
        const HackSprite& h = scene.Sprites()[i];
        const ssSprite& w = *sprites[i];
        ASSERT_TRUE(h.X == w.X && h.Y == w.Y && h.Dx == w.Dx && h.Dy == w.Dy)
            << "tick " << tick << " sprite " << i << ": hack at " << h.X << "," << h.Y << " moving " << h.Dx << ","
            << h.Dy << ", Windows at " << w.X << "," << w.Y << " moving " << w.Dx << "," << w.Dy;
      }
      ASSERT_EQ(FirstDifference(dest.Pixels(), scene.Frame()), "") << "tick " << tick;
      for (size_t i = 0; i < speeds.size(); ++i) {
        const HackSprite& h = scene.Sprites()[i];
        const std::pair<int32_t, int32_t> now{std::abs(h.Dx), std::abs(h.Dy)};
        collided = collided || now != speeds[i];
        speeds[i] = now;
      }
    }
    EXPECT_TRUE(collided);
    ReleaseLogoCache();
  }
}

}  // namespace
}  // namespace pellow
