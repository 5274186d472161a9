// Sprite drawing under Wine, checked pixel by pixel against what each frame
// must show: the sprite's opaque pixels, the background through the others,
// and the background (or black) where the previous image was uncovered.
#include <gtest/gtest.h>

#include <string>

#include "engine/logo_cache_win.h"
#include "engine/paint_win.h"
#include "engine/strips.h"
#include "engine/surfaces_win.h"
#include "resources/resource_ids.h"

namespace pellow {
namespace {

using test::Composite;
using test::Inside;
using test::Picture;
using test::ReadBitmap;
using test::Surface;

constexpr uint32_t kMarker = 0x123456;  // "not touched by this draw"

// ---------------------------------------------------------------- PaintTransparent

class PaintTransparentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    back.Fill(test::Pattern);
    dest.Fill([](int32_t, int32_t) { return kMarker; });
    sprite = test::MakeSprite(canvases, dest, back, IDB_LOGO_STAR, 1.0f);
    pic = ReadBitmap(sprite->hBitmap);
  }
  void TearDown() override { ReleaseLogoCache(); }

  Surface back{160, 120};
  Surface dest{160, 120};
  SpriteCanvases canvases;
  std::unique_ptr<ssSprite> sprite;
  Picture pic;
};

TEST_F(PaintTransparentTest, DrawsTheBlockWithTheBackgroundShowingThroughAndLeavesTheRest) {
  ASSERT_EQ(pic.width, 48);
  // A 30 x 20 block from inside the bitmap, at (50, 40).
  PaintTransparent(dest.dc(), sprite->hBitmap, 0, 50, 40, 30, 20, 9, 11, back.dc());
  int32_t opaque = 0, transparent = 0;
  for (int32_t y = 0; y < dest.height; ++y) {
    for (int32_t x = 0; x < dest.width; ++x) {
      const uint32_t want = Inside(x, y, 50, 40, 30, 20) ? Composite(pic, 9, 11, 50, 40, x, y, back.At(x, y)) : kMarker;
      ASSERT_EQ(dest.At(x, y), want) << x << "," << y;
      if (Inside(x, y, 50, 40, 30, 20)) (pic.At(x - 41, y - 29) == 0 ? transparent : opaque)++;
    }
  }
  EXPECT_GT(opaque, 50);  // the block holds both kinds of pixel
  EXPECT_GT(transparent, 20);
  // The source bitmap is as it was.
  EXPECT_EQ(ReadBitmap(sprite->hBitmap).px, pic.px);
}

TEST_F(PaintTransparentTest, SizeZeroMeansTheWholeBitmapAndNoBackgroundMeansTheDestinationItself) {
  dest.Fill([&](int32_t x, int32_t y) { return x < 80 ? back.At(x, y) : 0xA0B0C0u; });
  const Picture before{dest.width, dest.height, dest.Pixels()};
  PaintTransparent(dest.dc(), sprite->hBitmap, 0, 60, 30, 0, 0, 0, 0, nullptr);
  for (int32_t y = 0; y < dest.height; ++y)
    for (int32_t x = 0; x < dest.width; ++x) {
      const uint32_t old = before.At(x, y);
      ASSERT_EQ(dest.At(x, y), Inside(x, y, 60, 30, 48, 39) ? Composite(pic, 0, 0, 60, 30, x, y, old) : old)
          << x << "," << y;
    }
}

TEST_F(PaintTransparentTest, OverBlackTheTransparentPixelsAreBlack) {
  PaintTransparentOverBlack(dest.dc(), sprite->hBitmap, 0, 10, 20, 0, 0, 0, 0);
  for (int32_t y = 0; y < dest.height; ++y)
    for (int32_t x = 0; x < dest.width; ++x)
      ASSERT_EQ(dest.At(x, y), Inside(x, y, 10, 20, 48, 39) ? Composite(pic, 0, 0, 10, 20, x, y, 0) : kMarker);
}

TEST_F(PaintTransparentTest, AnotherTransparentColourLetsBlackThrough) {
  // The rim colour of the star becomes transparent; black is opaque then.
  const uint32_t rim = pic.At(24, 1) != 0 ? pic.At(24, 1) : pic.At(24, 2);
  ASSERT_NE(rim, 0u);
  const COLORREF trans = RGB((rim >> 16) & 0xFF, (rim >> 8) & 0xFF, rim & 0xFF);
  PaintTransparent(dest.dc(), sprite->hBitmap, trans, 0, 0, 0, 0, 0, 0, back.dc());
  for (int32_t y = 0; y < 39; ++y)
    for (int32_t x = 0; x < 48; ++x) {
      const uint32_t s = pic.At(x, y);
      ASSERT_EQ(dest.At(x, y), s == rim ? back.At(x, y) : s) << x << "," << y;
    }
}

// ---------------------------------------------------------------- DrawNext, both paths

std::string PathName(DrawPath p) {
  return p == DrawPath::Fast ? "Fast" : (p == DrawPath::Prepared ? "Prepared" : "Literal");
}

class DrawNextTest : public ::testing::TestWithParam<DrawPath> {
 protected:
  void SetUp() override {
    back.Fill(test::Pattern);
    sprite = test::MakeSprite(canvases, dest, back, IDB_LOGO_BALL, 1.0f);
    sprite->Path = GetParam();
    pic = ReadBitmap(sprite->hBitmap);
  }
  void TearDown() override {
    sprite.reset();
    ReleaseLogoCache();
  }
  void Mark() {
    dest.Fill([](int32_t, int32_t) { return kMarker; });
  }

  Surface back{320, 240};
  Surface dest{320, 240};
  SpriteCanvases canvases;
  std::unique_ptr<ssSprite> sprite;
  Picture pic;
};

struct Move {
  int32_t dx, dy;
};

// From (120, 90), each move of the table: the new frame over the background,
// exactly the strips the move uncovered restored, nothing else touched.
TEST_P(DrawNextTest, RestoresExactlyTheUncoveredStrips) {
  const int32_t w = 35, h = 35, x0 = 120, y0 = 90;
  ASSERT_EQ(sprite->uWidth, w);
  for (const Move m :
       {Move{3, -2}, Move{-5, 4}, Move{0, 0}, Move{0, 7}, Move{-9, 0}, Move{50, 10}, Move{-40, -60}, Move{36, 36}}) {
    SCOPED_TRACE(testing::Message() << "move " << m.dx << "," << m.dy);
    sprite->DrawNext(x0, y0);
    Mark();
    const int32_t x1 = x0 + m.dx, y1 = y0 + m.dy;
    sprite->DrawNext(x1, y1);
    const UncoveredStrips s = ComputeStrips(x0, y0, x1, y1, w, h);
    int32_t restored = 0;
    for (int32_t y = 0; y < dest.height; ++y) {
      for (int32_t x = 0; x < dest.width; ++x) {
        uint32_t want = kMarker;
        if (Inside(x, y, x1, y1, w, h)) {
          want = Composite(pic, 0, 0, x1, y1, x, y, back.At(x, y));
        } else if ((!s.vertical.Empty() &&
                    Inside(x, y, s.vertical.x, s.vertical.y, s.vertical.width, s.vertical.height)) ||
                   (!s.horizontal.Empty() &&
                    Inside(x, y, s.horizontal.x, s.horizontal.y, s.horizontal.width, s.horizontal.height))) {
          want = back.At(x, y);
          ++restored;
        }
        ASSERT_EQ(dest.At(x, y), want) << x << "," << y;
      }
    }
    // The whole old box is either under the new frame or restored.
    for (int32_t y = y0; y < y0 + h; ++y)
      for (int32_t x = x0; x < x0 + w; ++x) ASSERT_NE(dest.At(x, y), kMarker) << x << "," << y;
    if (m.dx == 0 && m.dy == 0) { EXPECT_EQ(restored, 0); }
    if (m.dx == 3 && m.dy == -2) { EXPECT_EQ(restored, 3 * 33 + 35 * 2); }
  }
}

TEST_P(DrawNextTest, WithTracersTheOldImagesStayAndShowThroughTheNewOne) {
  sprite->TRACERS = true;
  dest.CopyFrom(back);
  sprite->DrawNext(100, 60);
  sprite->DrawNext(112, 67);
  sprite->DrawNext(200, 150);  // a jump: nothing is restored either
  for (int32_t y = 0; y < dest.height; ++y)
    for (int32_t x = 0; x < dest.width; ++x) {
      uint32_t want = back.At(x, y);
      if (Inside(x, y, 100, 60, 35, 35)) want = Composite(pic, 0, 0, 100, 60, x, y, want);
      if (Inside(x, y, 112, 67, 35, 35)) want = Composite(pic, 0, 0, 112, 67, x, y, want);
      if (Inside(x, y, 200, 150, 35, 35)) want = Composite(pic, 0, 0, 200, 150, x, y, want);
      ASSERT_EQ(dest.At(x, y), want) << x << "," << y;
    }
}

TEST_P(DrawNextTest, OnTheBlankBackgroundTheFrameIsOverBlackAndTheStripsBlack) {
  sprite->Blank = true;
  sprite->DrawNext(150, 100);
  Mark();
  sprite->DrawNext(144, 109);
  const UncoveredStrips s = ComputeStrips(150, 100, 144, 109, 35, 35);
  for (int32_t y = 0; y < dest.height; ++y)
    for (int32_t x = 0; x < dest.width; ++x) {
      uint32_t want = kMarker;
      if (Inside(x, y, 144, 109, 35, 35)) {
        want = Composite(pic, 0, 0, 144, 109, x, y, 0);
      } else if (Inside(x, y, s.vertical.x, s.vertical.y, s.vertical.width, s.vertical.height) ||
                 Inside(x, y, s.horizontal.x, s.horizontal.y, s.horizontal.width, s.horizontal.height)) {
        want = 0;
      }
      ASSERT_EQ(dest.At(x, y), want) << x << "," << y;
    }
}

TEST_P(DrawNextTest, TheFirstDrawRestoresStripsMeasuredFromTheOrigin) {
  Mark();
  sprite->DrawNext(10, 5);
  // From (0, 0): a 10 x 30 strip at (0, 5) and a 35 x 5 strip at (0, 0).
  EXPECT_EQ(dest.At(0, 0), back.At(0, 0));
  EXPECT_EQ(dest.At(34, 4), back.At(34, 4));
  EXPECT_EQ(dest.At(9, 34), back.At(9, 34));
  EXPECT_EQ(dest.At(40, 2), kMarker);
  EXPECT_EQ(dest.At(5, 36), kMarker);
}

TEST_P(DrawNextTest, FramesOfAGridAreDrawnInTurn) {
  // The ball cut into three frames across: 11 pixels wide, taken at 0, 12 and 23.
  ssEngine engine(canvases);
  float a = 1, b = 1;
  auto s = engine.CreateSprite(nullptr, back.dc(), test::FullScreenArea(), IDB_LOGO_BALL, 0, 3, 3, 1, a, b, 0);
  s->DestHDC = dest.dc();
  s->Path = GetParam();
  ASSERT_EQ(s->uWidth, 11);
  s->bmpIdx = 0;
  const int32_t origins[] = {0, 12, 23};
  for (int32_t i = 0; i < 7; ++i) {
    const int32_t frame = s->bmpIdx;
    EXPECT_EQ(frame, i % 3);
    s->DrawNext(40, 40);
    for (int32_t y = 40; y < 75; ++y)
      for (int32_t x = 40; x < 51; ++x)
        ASSERT_EQ(dest.At(x, y), Composite(pic, origins[frame], 0, 40, 40, x, y, back.At(x, y)))
            << "frame " << frame << " at " << x << "," << y;
  }
}

TEST_P(DrawNextTest, AutoMoveDrawsWhereTheSpriteIsThenMovesIt) {
  SpriteList sprites;
  sprite->X = 30;
  sprite->Y = 40;
  sprite->Dx = 4;
  sprite->Dy = -3;
  sprite->BdrX = 300;
  sprite->BdrY = 200;
  sprites.push_back(std::move(sprite));
  ssSprite& s = *sprites[0];
  Mark();
  s.AutoMove(sprites);
  EXPECT_EQ(s.X, 34);
  EXPECT_EQ(s.Y, 37);
  EXPECT_EQ(dest.At(30 + 17, 40 + 17), Composite(pic, 0, 0, 30, 40, 47, 57, back.At(47, 57)));
}

// ---------------------------------------------------------------- ticks drawn in memory

class SpriteBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    back.Fill(test::Pattern);
    sprite = test::MakeSprite(canvases, dest, back, IDB_LOGO_BALL, 1.0f);
    pic = ReadBitmap(sprite->hBitmap);
  }
  void TearDown() override {
    sprite.reset();
    ReleaseLogoCache();
  }
  void Mark() {
    dest.Fill([](int32_t, int32_t) { return kMarker; });
  }

  Surface back{320, 240};
  Surface dest{320, 240};
  SpriteCanvases canvases;
  std::unique_ptr<ssSprite> sprite;
  Picture pic;
};

// Inside a tick the frames stay in memory; they reach the surface, all of
// them, when the tick ends.
TEST_F(SpriteBatchTest, TheTicksPixelsReachTheSurfaceWhenItEnds) {
  dest.CopyFrom(back);
  auto other = test::MakeSprite(canvases, dest, back, IDB_LOGO_BALL, 1.0f, 1);
  sprite->DrawNext(40, 30);
  other->DrawNext(200, 150);
  const std::vector<uint32_t> before = dest.Pixels();
  {
    const SpriteBatch tick(canvases);
    sprite->DrawNext(46, 35);
    other->DrawNext(190, 160);
    EXPECT_EQ(dest.Pixels(), before);  // nothing yet
  }
  EXPECT_NE(dest.Pixels(), before);
  // The new images over the background; the strips the old ones left, restored.
  for (int32_t y = 0; y < dest.height; ++y)
    for (int32_t x = 0; x < dest.width; ++x) {
      uint32_t want = back.At(x, y);
      if (Inside(x, y, 46, 35, 35, 35)) want = Composite(pic, 0, 0, 46, 35, x, y, want);
      if (Inside(x, y, 190, 160, 35, 35)) want = Composite(pic, 0, 0, 190, 160, x, y, want);
      ASSERT_EQ(dest.At(x, y), want) << x << "," << y;
    }
}

// With tracers, what shows through is what the surface shows: after a
// repaint by someone else, that is read again before the next tick draws.
TEST_F(SpriteBatchTest, AfterARepaintTracersShowTheRepaintedSurface) {
  sprite->TRACERS = true;
  dest.CopyFrom(back);
  {
    const SpriteBatch tick(canvases);
    sprite->DrawNext(100, 60);
  }
  {
    const SpriteBatch tick(canvases);
    sprite->DrawNext(104, 63);
  }
  constexpr uint32_t kRepainted = 0x00A0B0C0;
  dest.Fill([](int32_t, int32_t) { return kRepainted; });
  SpriteSurfacesRepainted(canvases);
  {
    const SpriteBatch tick(canvases);
    sprite->DrawNext(120, 70);
  }
  for (int32_t y = 0; y < dest.height; ++y)
    for (int32_t x = 0; x < dest.width; ++x) {
      const uint32_t want =
          Inside(x, y, 120, 70, 35, 35) ? Composite(pic, 0, 0, 120, 70, x, y, kRepainted) : kRepainted;
      ASSERT_EQ(dest.At(x, y), want) << x << "," << y;
    }
}

// Outside a tick every frame reaches the surface at once, and only the pixels
// it draws: whatever else was put on the surface meanwhile stays.
TEST_F(SpriteBatchTest, OutsideATickOnlyTheFramesOwnPixelsAreWritten) {
  for (const bool tracers : {false, true}) {
    SCOPED_TRACE(tracers ? "tracers" : "no tracers");
    sprite->TRACERS = tracers;
    dest.CopyFrom(back);
    {
      const SpriteBatch tick(canvases);
      sprite->DrawNext(60, 60);
    }
    Mark();
    sprite->DrawNext(67, 54);
    const UncoveredStrips s = ComputeStrips(60, 60, 67, 54, 35, 35);
    for (int32_t y = 0; y < dest.height; ++y)
      for (int32_t x = 0; x < dest.width; ++x) {
        uint32_t want = kMarker;
        if (Inside(x, y, 67, 54, 35, 35)) {
          want = Composite(pic, 0, 0, 67, 54, x, y, tracers ? kMarker : back.At(x, y));
        } else if (!tracers &&
                   (Inside(x, y, s.vertical.x, s.vertical.y, s.vertical.width, s.vertical.height) ||
                    Inside(x, y, s.horizontal.x, s.horizontal.y, s.horizontal.width, s.horizontal.height))) {
          want = back.At(x, y);
        }
        ASSERT_EQ(dest.At(x, y), want) << x << "," << y;
      }
  }
}

// A tick holds back only the frames drawn through its own canvases: a sprite
// drawing through another set reaches the surface at once.
TEST_F(SpriteBatchTest, ATickHoldsBackOnlyTheFramesOfItsOwnCanvases) {
  dest.CopyFrom(back);
  SpriteCanvases others;
  auto other = test::MakeSprite(others, dest, back, IDB_LOGO_BALL, 1.0f, 1);
  const Picture before{dest.width, dest.height, dest.Pixels()};
  {
    const SpriteBatch tick(canvases);
    sprite->DrawNext(40, 30);
    ASSERT_EQ(dest.Pixels(), before.px);  // held back until the tick ends
    other->DrawNext(200, 150);
    for (int32_t y = 0; y < dest.height; ++y)
      for (int32_t x = 0; x < dest.width; ++x)
        ASSERT_EQ(dest.At(x, y), Inside(x, y, 200, 150, 35, 35) ? Composite(pic, 0, 0, 200, 150, x, y, before.At(x, y))
                                                                : before.At(x, y))
            << x << "," << y;
  }
  EXPECT_EQ(dest.At(57, 47), Composite(pic, 0, 0, 40, 30, 57, 47, back.At(57, 47)));
  EXPECT_EQ(dest.At(217, 167), Composite(pic, 0, 0, 200, 150, 217, 167, back.At(217, 167)));
}

// A sprite collides with the sprites of the list it is given, and with no
// other.
TEST_F(SpriteBatchTest, AutoMoveCollidesWithTheListItIsGiven) {
  auto place = [&](int32_t index, int32_t x, int32_t dx) {
    auto s = test::MakeSprite(canvases, dest, back, IDB_LOGO_BALL, 1.0f, index);
    s->X = x;
    s->Y = 100;
    s->Dx = dx;
    s->Dy = 0;
    s->BdrX = 300;
    s->BdrY = 200;
    return s;
  };
  SpriteList pair;
  pair.push_back(place(0, 100, 5));
  pair.push_back(place(1, 120, -5));
  pair[0]->AutoMove(pair);
  // Equal masses, level with each other: the velocities are exchanged.
  EXPECT_EQ(pair[0]->Dx, -5);
  EXPECT_EQ(pair[1]->Dx, 5);

  SpriteList alone;
  alone.push_back(place(0, 100, 5));
  const auto outside = place(1, 120, -5);  // just as close, but in no list given
  alone[0]->AutoMove(alone);
  EXPECT_EQ(alone[0]->Dx, 5);
  EXPECT_EQ(alone[0]->X, 105);
  EXPECT_EQ(outside->Dx, -5);
}

INSTANTIATE_TEST_SUITE_P(Paths, DrawNextTest, ::testing::Values(DrawPath::Literal, DrawPath::Prepared, DrawPath::Fast),
                         [](const ::testing::TestParamInfo<DrawPath>& i) { return PathName(i.param); });

// ---------------------------------------------------------------- both paths, many ticks

struct FlockState {
  std::vector<uint32_t> pixels;
  std::vector<int32_t> motion;
};

// How a flock is run: which logo, where the sprites may go, and whether each
// tick is one batch (as the saver window runs it) or every frame is sent on
// its own.
struct FlockRun {
  int32_t resID = IDB_LOGO_BALL;
  bool batched = true;
  // The sprites' area reaches this far past the surface on every side, so
  // frames stand partly (or wholly) off it.
  int32_t overhang = 0;
};

FlockState RunFlock(DrawPath path, bool tracers, bool blank, int32_t ticks, uint32_t seed, int32_t backW = 400,
                    int32_t backH = 300, const FlockRun& run = {}) {
  Surface back(backW, backH), dest(400, 300);
  back.Fill(test::Pattern);
  dest.CopyFrom(back);
  SpriteCanvases canvases;
  const SpriteList sprites = test::MakeFlock(canvases, dest, back, 30, seed, run.resID, tracers);
  for (const auto& s : sprites) {
    s->Path = path;
    s->Blank = blank;
    s->BdrX += 2 * run.overhang;
    s->BdrY += 2 * run.overhang;
    s->X -= run.overhang;
    s->Y -= run.overhang;
  }
  for (int32_t t = 0; t < ticks; ++t) {
    if (run.batched) {
      test::Tick(canvases, sprites);
    } else {
      for (auto& s : sprites) s->AutoMove(sprites);
    }
  }
  FlockState st{dest.Pixels(), {}};
  for (const auto& s : sprites) st.motion.insert(st.motion.end(), {s->X, s->Y, s->Dx, s->Dy});
  return st;
}

struct FlockCase {
  const char* name;
  bool tracers, blank;
  int32_t backW = 400, backH = 300;
  FlockRun run = {};
};

class BothPathsTest : public ::testing::TestWithParam<FlockCase> {
 protected:
  void TearDown() override { ReleaseLogoCache(); }
};

// Thirty crowded sprites of random sizes for 150 ticks: collisions, edges,
// frames reaching past the surface. Every path leaves the plain routine's
// pixels.
TEST_P(BothPathsTest, GiveIdenticalPixelsAfterManyTicks) {
  const FlockCase& c = GetParam();
  const FlockState literal = RunFlock(DrawPath::Literal, c.tracers, c.blank, 150, 1234, c.backW, c.backH, c.run);
  const FlockState prepared = RunFlock(DrawPath::Prepared, c.tracers, c.blank, 150, 1234, c.backW, c.backH, c.run);
  const FlockState fast = RunFlock(DrawPath::Fast, c.tracers, c.blank, 150, 1234, c.backW, c.backH, c.run);
  for (const FlockState* other : {&prepared, &fast}) {
    SCOPED_TRACE(other == &fast ? "Fast" : "Prepared");
    EXPECT_EQ(literal.motion, other->motion);
    ASSERT_EQ(literal.pixels.size(), other->pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i < literal.pixels.size(); ++i) differ += literal.pixels[i] != other->pixels[i];
    EXPECT_EQ(differ, 0u);
  }
  // And the picture is not trivial: sprites were drawn.
  const FlockState still = RunFlock(DrawPath::Fast, c.tracers, c.blank, 0, 1234, c.backW, c.backH, c.run);
  EXPECT_NE(still.pixels, fast.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BothPathsTest,
    ::testing::Values(FlockCase{"OverTheSnapshot", false, false}, FlockCase{"WithTracers", true, false},
                      FlockCase{"OnBlank", false, true},
                      // Frames reaching past the background, not past the window.
                      FlockCase{"OverASmallerBackground", false, false, 250, 180},
                      // The 256-colour logos: the transparent colour as GDI
                      // finds it after turning them into the display's format.
                      FlockCase{"StarLogo", false, false, 400, 300, {IDB_LOGO_STAR}},
                      FlockCase{"DiamondLogoWithTracers", true, false, 400, 300, {IDB_LOGO_DIAMOND}},
                      FlockCase{"DiamondLogoOnBlank", false, true, 400, 300, {IDB_LOGO_DIAMOND}},
                      FlockCase{"TracersOnBlank", true, true},
                      // Sprites partly and wholly off the surface.
                      FlockCase{"PastTheEdges", false, false, 400, 300, {IDB_LOGO_BALL, true, 60}},
                      FlockCase{"PastTheEdgesWithTracers", true, false, 400, 300, {IDB_LOGO_STAR, true, 60}},
                      FlockCase{"PastTheEdgesOnBlank", false, true, 250, 180, {IDB_LOGO_DIAMOND, true, 60}},
                      // Every frame sent on its own, outside any tick.
                      FlockCase{"FrameByFrame", false, false, 400, 300, {IDB_LOGO_BALL, false}},
                      FlockCase{"FrameByFrameWithTracers", true, false, 400, 300, {IDB_LOGO_STAR, false, 30}}),
    [](const ::testing::TestParamInfo<FlockCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- soak

// Wine's GDI handle table is finite: a handle lost per frame, per call or per
// sprite would make creation fail long before these loops end, and the last
// drawings below would come out wrong.
TEST(Soak, AHundredThousandSpriteFramesThenStillDrawsCorrectly) {
  Surface back(640, 480), dest(640, 480);
  back.Fill(test::Pattern);
  dest.CopyFrom(back);
  SpriteCanvases canvases;
  {
    const SpriteList flock = test::MakeFlock(canvases, dest, back, 30, 77, IDB_LOGO_DIAMOND, false);
    for (int32_t t = 0; t < 3400; ++t) test::Tick(canvases, flock);  // 102,000 frames
  }

  // Sprites made, drawn and dropped: bitmap, window of masks and work bitmap
  // freed each time.
  for (int32_t i = 0; i < 2000; ++i) {
    auto s = test::MakeSprite(canvases, dest, back, i % 2 ? IDB_LOGO_BALL : IDB_LOGO_STAR, 1.0f);
    s->DrawNext(300, 200);
  }
  // The plain routine makes nine objects per call: more calls than Wine has
  // handles, so that losing any one of them each time would show.
  auto tiny = test::MakeSprite(canvases, dest, back, IDB_LOGO_STAR, 0.25f);
  for (int32_t i = 0; i < 70000; ++i) {
    PaintTransparent(dest.dc(), tiny->hBitmap, 0, i % 500, 100, 0, 0, 0, 0, back.dc());
  }
  auto s = test::MakeSprite(canvases, dest, back, IDB_LOGO_STAR, 1.0f);

  // Still drawing right, both ways.
  const Picture pic = ReadBitmap(s->hBitmap);
  ASSERT_EQ(pic.width, 48);
  for (DrawPath path : {DrawPath::Literal, DrawPath::Prepared, DrawPath::Fast}) {
    auto fresh = test::MakeSprite(canvases, dest, back, IDB_LOGO_STAR, 1.0f);
    fresh->Path = path;
    dest.CopyFrom(back);
    fresh->DrawNext(20, 30);
    fresh->DrawNext(25, 28);
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 100; ++x)
        ASSERT_EQ(dest.At(x, y),
                  Inside(x, y, 25, 28, 48, 39) ? Composite(pic, 0, 0, 25, 28, x, y, back.At(x, y)) : back.At(x, y))
            << PathName(path) << " " << x << "," << y;
  }
  ReleaseLogoCache();
}

}  // namespace
}  // namespace pellow
