// Sprites whose surfaces are refused (a huge desktop in a 32-bit process):
// every way of drawing that lacks one falls back to the next, down to the
// plain masked blit, and a sprite without a background surface draws over
// black. The pixels are always those of the plain routine.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/logo_cache_win.h"
#include "engine/paint_win.h"
#include "engine/surfaces_win.h"
#include "resources/resource_ids.h"

namespace pellow {
namespace {

using test::Refusing;
using test::Surface;

struct Case {
  const char* name;
  int64_t limit;  // the largest surface given
  bool tracers;
  bool blank;
  bool noBackground;  // the sprite has no background surface (no snapshot)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RefusedSurfacesTest : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { ReleaseLogoCache(); }
};

TEST_P(RefusedSurfacesTest, TheSpriteStillDrawsThePlainRoutinesPixels) {
  const Case& c = GetParam();
  Surface back(200, 150), dest(200, 150), refBack(200, 150), refDest(200, 150);
  for (Surface* s : {&back, &refBack}) s->Fill(test::Pattern);
  for (Surface* s : {&dest, &refDest})
    s->Fill([](int32_t x, int32_t y) { return test::Rgb(x & 0xFF, 0x80, y & 0xFF); });

  // The reference: the plain routine, with everything it asks for, over black
  // where the sprite has no background.
  SpriteCanvases canvases;
  ssEngine plainEngine(canvases);
  float a = 1, b = 1;
  auto ref =
      plainEngine.CreateSprite(nullptr, refBack.dc(), test::FullScreenArea(), IDB_LOGO_BALL, 0, 1, 1, 1, a, b, 0);
  ref->DestHDC = refDest.dc();
  ref->TRACERS = c.tracers;
  ref->Blank = c.blank || c.noBackground;
  ref->Path = DrawPath::Literal;

  const Refusing refusing(c.limit);
  ssEngine engine(canvases, refusing);
  a = b = 1;
  auto sprite = engine.CreateSprite(nullptr, c.noBackground ? nullptr : back.dc(), test::FullScreenArea(),
                                    IDB_LOGO_BALL, 0, 1, 1, 1, a, b, 0);
  ASSERT_NE(sprite->hBitmap, nullptr);
  sprite->DestHDC = dest.dc();
  sprite->TRACERS = c.tracers;
  sprite->Blank = c.blank;

  const int32_t path[][2] = {{10, 10}, {14, 7}, {14, 7}, {60, 90}, {58, 93}, {180, 130}, {-10, -5}};
  for (const auto& p : path) {
    SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
    ref->DrawNext(p[0], p[1]);
    {
      const SpriteBatch tick(canvases);
      sprite->DrawNext(p[0], p[1]);
    }
    ASSERT_EQ(dest.Pixels(), refDest.Pixels());
  }
  if (c.limit < 200 * 150) { EXPECT_GT(refusing.refused, 0) << "the surfaces were asked for and refused"; }
}

// clang-format off
const Case kCases[] = {
    {"the window's copy refused", 35 * 35, false, false, false},
    {"the window's copy refused, tracers", 35 * 35, true, false, false},
    {"every surface refused", 0, false, false, false},
    {"every surface refused, blank", 0, false, true, false},
    {"every surface refused, tracers", 0, true, false, false},
    {"no background surface", 1 << 30, false, false, true},
    {"no background surface, every surface refused", 0, false, false, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Ways, RefusedSurfacesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace pellow
