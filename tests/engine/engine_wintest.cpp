// Sprite creation under Wine: the logo cache, sizes, masses, scaling.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/logo_cache_win.h"
#include "engine/paint_win.h"
#include "engine/surfaces_win.h"
#include "resources/resource_ids.h"

namespace pellow {
namespace {

using test::Picture;
using test::ReadBitmap;

// Each test starts and ends with an empty logo cache, so the load counts and the cached ID that
// one test sees do not carry over from another.
class CreateSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { ReleaseLogoCache(); }
  void TearDown() override { ReleaseLogoCache(); }

  // Each call builds a fresh engine over the shared canvases, with no window and no background DC.
  // sw and sh are references because CreateSprite can rewrite them: a zero factor comes back as 1.
  std::unique_ptr<ssSprite> Create(int32_t resID, float& sw, float& sh, int32_t picCount = 1, int32_t xu = 1,
                                   int32_t yu = 1, int32_t index = 0) {
    // The engine is gone when Create returns, yet the tests keep using the sprite, so the sprite
    // must not depend on the engine staying alive.
    ssEngine engine(canvases);
    return engine.CreateSprite(nullptr, nullptr, area, resID, 0, picCount, xu, yu, sw, sh, index);
  }

  // The saver's area: the whole screen unless a test shrinks it.
  Rect32 area = test::FullScreenArea();
  SpriteCanvases canvases;
};

// The unscaled size that one logo resource is expected to have.
struct LogoCase {
  int32_t resID, width, height;
};

TEST_F(CreateSpriteTest, AtFactorOneEachLogoHasItsOwnSize) {
  for (const LogoCase& c :
       {LogoCase{IDB_LOGO_BALL, 35, 35}, LogoCase{IDB_LOGO_STAR, 48, 39}, LogoCase{IDB_LOGO_DIAMOND, 38, 38}}) {
    // Factors of one leave both sizes as loaded and the mass at its base of 100.
    float s1 = 1.0f, s2 = 1.0f;
    auto s = Create(c.resID, s1, s2);
    SCOPED_TRACE(c.resID);
    EXPECT_EQ(s->SprtW, c.width);
    EXPECT_EQ(s->SprtH, c.height);
    EXPECT_EQ(s->uWidth, c.width);
    EXPECT_EQ(s->uHeight, c.height);
    EXPECT_EQ(s->Mass, 100);
    EXPECT_EQ(s->idxMin, 0);
    EXPECT_EQ(s->idxMax, 0);
    EXPECT_EQ(s->bmpIdx, 0);
    BITMAP bm{};
    // GetObjectW returns 0 for a handle that is not a live object, so this checks that the sprite
    // really holds a bitmap of the logo's size.
    ASSERT_NE(::GetObjectW(s->hBitmap, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, c.height);
    // The logo itself: transparent corners, a shape with no pure black inside.
    const Picture p = ReadBitmap(s->hBitmap);
    EXPECT_EQ(p.At(0, 0), 0u);
    EXPECT_EQ(p.At(c.width - 1, c.height - 1), 0u);
    // The centre of each logo is inside the shape, so it must not read as the transparent value 0.
    EXPECT_NE(p.At(c.width / 2, c.height / 2), 0u);
  }
}

TEST_F(CreateSpriteTest, SizesAndMassesFollowTheFactors) {
  struct Case {
    float scale;
    int32_t size, mass;
  };
  // 35 x 1.5 = 52.5 and 35 x 0.5 = 17.5: halves go to the even neighbour.
  // Masses: 1.5 x 100 x 1.5 = 225, 0.25 x 100 x 0.25 = 6.25.
  for (const Case& c : {Case{1.5f, 52, 225}, Case{0.5f, 18, 25}, Case{0.25f, 9, 6}, Case{2.0f, 70, 400}}) {
    // Equal factors keep the square ball square, so a single expected size covers both sides.
    float sw = c.scale, sh = c.scale;
    auto s = Create(IDB_LOGO_BALL, sw, sh);
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(s->SprtW, c.size);
    EXPECT_EQ(s->SprtH, c.size);
    EXPECT_EQ(s->Mass, c.mass);
    BITMAP bm{};
    ::GetObjectW(s->hBitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, c.size);
    EXPECT_EQ(bm.bmHeight, c.size);
  }
}

TEST_F(CreateSpriteTest, AZeroFactorBecomesOneInTheCallersVariable) {
  float sw = 0.0f, sh = 0.0f;
  auto s = Create(IDB_LOGO_STAR, sw, sh);
  EXPECT_EQ(sw, 1.0f);
  EXPECT_EQ(sh, 1.0f);
  EXPECT_EQ(s->SprtW, 48);
  EXPECT_EQ(s->SprtH, 39);
  EXPECT_EQ(s->Mass, 100);

  // Only the zero factor is replaced. The height still doubles, 39 x 2 = 78, and the mass becomes
  // 1 x 100 x 2 = 200.
  float only = 0.0f, other = 2.0f;
  auto t = Create(IDB_LOGO_STAR, only, other);
  EXPECT_EQ(only, 1.0f);
  EXPECT_EQ(other, 2.0f);
  EXPECT_EQ(t->SprtW, 48);
  EXPECT_EQ(t->SprtH, 78);
  EXPECT_EQ(t->Mass, 200);
}

TEST_F(CreateSpriteTest, ThePreviewShrinksTheSpritesButNotTheirMass) {
  const int32_t sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
  // The area is a quarter of the screen's width and half its height, as in a preview.
  area = Rect32{0, 0, sw / 4, sh / 2};
  float f1 = 1.0f, f2 = 1.0f;
  auto s = Create(IDB_LOGO_STAR, f1, f2);
  // The ratio passes through float before the test rounds it. On a 1920-pixel screen it is 480 /
  // 1920 = 0.25, and 48 x 0.25 = 12.
  const double rx = static_cast<float>(static_cast<double>(sw / 4) / sw);
  const double ry = static_cast<float>(static_cast<double>(sh / 2) / sh);
  EXPECT_EQ(s->SprtW, RoundToInt32(48 * rx));
  EXPECT_EQ(s->SprtH, RoundToInt32(39 * ry));
  // 48 / 3 is 16, which sits above the quarter-size 12 but well below the full 48.
  EXPECT_LT(s->SprtW, 48 / 3);  // about a quarter
  EXPECT_EQ(s->Mass, 100);
  // The screen size stays the real one even though the area shrinks.
  EXPECT_EQ(s->ScreenW, sw);
  EXPECT_EQ(s->ScreenH, sh);
}

TEST_F(CreateSpriteTest, TheCacheLoadsEachLogoOnceUntilAnotherIsAskedFor) {
  const uint32_t before = LogoLoadCount();
  float a = 1, b = 1;
  auto s1 = Create(IDB_LOGO_BALL, a, b);
  auto s2 = Create(IDB_LOGO_BALL, a, b);
  auto s3 = Create(IDB_LOGO_BALL, a, b);
  // Three sprites from the same logo cost a single load.
  EXPECT_EQ(LogoLoadCount() - before, 1u);
  EXPECT_EQ(LogoCacheID(), IDB_LOGO_BALL);
  const HBITMAP ball = LogoCachePicture();
  ASSERT_NE(ball, nullptr);

  auto s4 = Create(IDB_LOGO_DIAMOND, a, b);
  EXPECT_EQ(LogoLoadCount() - before, 2u);
  EXPECT_EQ(LogoCacheID(), IDB_LOGO_DIAMOND);
  // The ball's picture was replaced and freed, while the sprites made from it
  // keep their own bitmaps.
  EXPECT_EQ(::GetObjectType(ball), 0u);
  EXPECT_EQ(ReadBitmap(s1->hBitmap).width, 35);

  // Going back to the ball reloads it, because the cache holds one logo only.
  auto s5 = Create(IDB_LOGO_BALL, a, b);
  EXPECT_EQ(LogoLoadCount() - before, 3u);
}

TEST_F(CreateSpriteTest, EverySpriteGetsItsOwnBitmapAndDrawsOfItsOwn) {
  float a = 1, b = 1;
  // The ball is 35 pixels wide, so five frames across makes each frame 35 / 5 = 7 wide and the
  // last index 4.
  auto s1 = Create(IDB_LOGO_BALL, a, b, 5, 5, 1, 0);
  auto s2 = Create(IDB_LOGO_BALL, a, b, 5, 5, 1, 1);
  EXPECT_NE(s1->hBitmap, s2->hBitmap);
  EXPECT_EQ(s1->Index, 0);
  EXPECT_EQ(s2->Index, 1);
  // Five frames across: the first frame is drawn at random, without reseeding
  // in between, so a run of sprites does not all start on the same frame.
  EXPECT_EQ(s1->idxMax, 4);
  EXPECT_EQ(s1->uWidth, 7);
  std::vector<int32_t> frames;
  for (int i = 0; i < 40; ++i) frames.push_back(Create(IDB_LOGO_BALL, a, b, 5, 5, 1, i)->bmpIdx);
  for (int32_t f : frames) {
    EXPECT_GE(f, 0);
    EXPECT_LE(f, 4);
  }
  // This fails only when every one of the 40 drawn frames equals the first.
  EXPECT_NE(std::count(frames.begin(), frames.end(), frames[0]), 40) << "all 40 sprites drew the same frame";
}

TEST_F(CreateSpriteTest, TheSpriteFreesItsBitmapAndTheCacheItsPicture) {
  float a = 1, b = 1;
  auto s = Create(IDB_LOGO_STAR, a, b);
  const HBITMAP bitmap = s->hBitmap;
  ASSERT_EQ(::GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  // Resetting the pointer runs the sprite's destructor, and that must delete its bitmap.
  s.reset();
  EXPECT_EQ(::GetObjectType(bitmap), 0u);

  const HBITMAP picture = LogoCachePicture();
  ASSERT_EQ(::GetObjectType(picture), static_cast<DWORD>(OBJ_BITMAP));
  ReleaseLogoCache();
  EXPECT_EQ(::GetObjectType(picture), 0u);
  // Releasing the cache also clears its ID to 0 and its picture to null.
  EXPECT_EQ(LogoCacheID(), 0);
  EXPECT_EQ(LogoCachePicture(), nullptr);
}

TEST_F(CreateSpriteTest, ASpriteOfAWindowDrawsOnItsDCAndGivesItBack) {
  HWND w = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  {
    ssEngine engine(canvases);
    float a = 1, b = 1;
    auto s = engine.CreateSprite(w, nullptr, area, IDB_LOGO_BALL, 0, 1, 1, 1, a, b, 0);
    ASSERT_NE(s->DestHDC, nullptr);
    EXPECT_EQ(::WindowFromDC(s->DestHDC), w);
  }
  ::DestroyWindow(w);
}

TEST(ScaleBitmap, StretchesByTheFactorsInTheSourceFormat) {
  WindowDC screen = WindowDC::Client(nullptr);
  test::Surface src(4, 3);
  // Every source pixel gets a distinct colour: x gives 10..190 and y gives 20..160, so a misplaced
  // pixel shows up.
  src.Fill([](int32_t x, int32_t y) { return test::Rgb(10 + 60 * x, 20 + 70 * y, 200); });
  UniqueBitmap ddb(::CreateCompatibleBitmap(screen.get(), 4, 3));
  {
    UniqueDC dc(::CreateCompatibleDC(screen.get()));
    SelectGuard sel(dc.get(), ddb.get());
    ::BitBlt(dc.get(), 0, 0, 4, 3, src.dc(), 0, 0, SRCCOPY);
  }
  UniqueBitmap big = ScaleBitmap(screen.get(), ddb.get(), 2.0f, 3.0f);
  BITMAP in{}, out{};
  ::GetObjectW(ddb.get(), sizeof in, &in);
  ::GetObjectW(big.get(), sizeof out, &out);
  EXPECT_EQ(out.bmWidth, 8);
  EXPECT_EQ(out.bmHeight, 9);
  EXPECT_EQ(out.bmBitsPixel, in.bmBitsPixel);
  const Picture p = ReadBitmap(big.get());
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(p.At(x, y), src.At(x / 2, y / 3)) << x << "," << y;

  // 4 x 0.625 = 2.5 and 3 x 0.5 = 1.5: both round to the even 2.
  UniqueBitmap small = ScaleBitmap(screen.get(), ddb.get(), 0.625f, 0.5f);
  ::GetObjectW(small.get(), sizeof out, &out);
  EXPECT_EQ(out.bmWidth, 2);
  EXPECT_EQ(out.bmHeight, 2);
}

}  // namespace
}  // namespace pellow
