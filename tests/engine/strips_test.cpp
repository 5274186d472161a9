/*
 * Checks the sprite engine's arithmetic. ComputeStrips gives the two strips of a sprite's old box
 * that are left uncovered after a move. NextFrame steps an animation index, and FrameOriginOf
 * finds a frame's source corner in a sheet. The strip cases run as a parameter table: each names a
 * move and the vertical and horizontal strip it must yield. A brute-force test then compares every
 * small move, pixel by pixel, with the old box minus the new one. No test shares state with
 * another.
 */
#include "engine/strips.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace pellow {
namespace {

// ---------------------------------------------------------------- strips

struct MoveCase {
  const char* name;
  // The old and new top-left corners and the sprite's size; a strip written {} is the empty strip
  // expected when the move has no component on that axis.
  int32_t prevX, prevY, posX, posY, w, h;
  Strip vertical, horizontal;
};

class StripsTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(StripsTable, GivesTheUncoveredStrips) {
  const MoveCase& c = GetParam();
  const UncoveredStrips s = ComputeStrips(c.prevX, c.prevY, c.posX, c.posY, c.w, c.h);
  // An expected empty strip is matched only by emptiness, so whatever position an empty result
  // carries cannot fail the test; the message prints its size.
  if (c.vertical.Empty()) {
    EXPECT_TRUE(s.vertical.Empty()) << s.vertical.width << "x" << s.vertical.height;
  } else {
    EXPECT_EQ(s.vertical, c.vertical);
  }
  if (c.horizontal.Empty()) {
    EXPECT_TRUE(s.horizontal.Empty()) << s.horizontal.width << "x" << s.horizontal.height;
  } else {
    EXPECT_EQ(s.horizontal, c.horizontal);
  }
}

// Each case becomes a test of its own, named by its name field through the lambda below, so a
// failure names the move.
INSTANTIATE_TEST_SUITE_P(
    Moves, StripsTable,
    ::testing::Values(
        // The worked case: 3 x 38 at the old corner, 40 x 2 under the new box.
        MoveCase{"RightThreeUpTwo", 100, 100, 103, 98, 40, 40, {100, 100, 3, 38}, {100, 138, 40, 2}},
        MoveCase{"LeftThreeDownTwo", 100, 100, 97, 102, 40, 40, {137, 102, 3, 38}, {100, 100, 40, 2}},
        MoveCase{"RightOnly", 100, 100, 105, 100, 40, 30, {100, 100, 5, 30}, {}},
        MoveCase{"LeftOnly", 100, 100, 95, 100, 40, 30, {135, 100, 5, 30}, {}},
        MoveCase{"DownOnly", 100, 100, 100, 107, 40, 30, {}, {100, 100, 40, 7}},
        MoveCase{"UpOnly", 100, 100, 100, 93, 40, 30, {}, {100, 123, 40, 7}},
        MoveCase{"NoMove", 100, 100, 100, 100, 40, 40, {}, {}},
        // Farther than the sprite's size: the strip reaches past the old box.
        MoveCase{"FarRight", 100, 100, 160, 110, 40, 40, {100, 110, 60, 30}, {100, 100, 40, 10}},
        MoveCase{"FarDown", 100, 100, 90, 150, 40, 40, {}, {100, 100, 40, 50}},
        MoveCase{"FarUpLeft", 100, 100, 30, 20, 40, 40, {}, {100, 60, 40, 80}},
        // The first draw measures from (0, 0).
        MoveCase{"FirstDrawFromTheOrigin", 0, 0, 10, 5, 40, 40, {0, 5, 10, 35}, {0, 0, 40, 5}},
        // Negative positions: a sprite a few pixels past the left edge.
        MoveCase{"OutsideTheLeftEdge", -3, 50, 2, 48, 20, 20, {-3, 50, 5, 18}, {-3, 68, 20, 2}}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

// For moves smaller than the sprite, the two strips are exactly the pixels of
// the old box that the new box does not cover, each once.
TEST(Strips, SmallMovesRestoreExactlyTheOldBoxMinusTheNewOne) {
  const int32_t w = 9, h = 7, px = 20, py = 30;
  // Every offset strictly smaller than the sprite on each axis, -8..8 by -6..6, which is 17 x 13 =
  // 221 moves, so the old and new boxes always overlap.
  for (int32_t mx = -w + 1; mx < w; ++mx) {
    for (int32_t my = -h + 1; my < h; ++my) {
      const UncoveredStrips s = ComputeStrips(px, py, px + mx, py + my, w, h);
      // A multiset rather than a set: a pixel covered by both strips is counted twice, and the
      // comparison then fails.
      std::multiset<std::pair<int32_t, int32_t>> restored;
      for (const Strip& r : {s.vertical, s.horizontal}) {
        if (r.Empty()) continue;
        for (int32_t y = r.y; y < r.y + r.height; ++y)
          for (int32_t x = r.x; x < r.x + r.width; ++x) restored.insert({x, y});
      }
      std::multiset<std::pair<int32_t, int32_t>> uncovered;
      for (int32_t y = py; y < py + h; ++y)
        for (int32_t x = px; x < px + w; ++x) {
          // The pixel lies in the moved box, which has the same size with its corner shifted by
          // (mx, my).
          const bool inNew = x >= px + mx && x < px + mx + w && y >= py + my && y < py + my + h;
          if (!inNew) uncovered.insert({x, y});
        }
      EXPECT_EQ(restored, uncovered) << "move " << mx << "," << my;
    }
  }
}

// ---------------------------------------------------------------- frames

TEST(Frames, RunFromMinToMaxAndWrap) {
  int32_t idx = 0;
  std::vector<int32_t> seen;
  // Seven steps over frames 0..2 show the wrap from max back to min twice.
  for (int i = 0; i < 7; ++i) {
    seen.push_back(idx);
    idx = NextFrame(idx, 0, 2);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(NextFrame(0, 0, 0), 0);  // one frame only
  // A range that does not start at 0 wraps back to its own minimum, 3, not to 0.
  EXPECT_EQ(NextFrame(5, 3, 5), 3);
}

TEST(Frames, OriginsFollowTheGridRowByRow) {
  struct Case {
    int32_t idx, xUnits, yUnits, w, h, srcX, srcY;
  };
  // Frame idx of a sheet xUnits across and yUnits down, w x h in all; for example, frame 4 of a 3
  // x 2 sheet of 90 x 40 is column 1, row 1, so 30 x 1 = 30 and 20 x 1 = 20.
  for (const Case& c : {Case{0, 1, 1, 52, 52, 0, 0}, Case{2, 3, 2, 90, 40, 60, 0}, Case{4, 3, 2, 90, 40, 30, 20},
                        // 35 / 2 = 17.5 rounds to the even 18; 3 x 8.75 = 26.25 to 26.
                        Case{1, 2, 2, 35, 35, 18, 0}, Case{3, 2, 2, 35, 35, 18, 18}, Case{3, 4, 1, 35, 35, 26, 0}}) {
    const FrameOrigin o = FrameOriginOf(c.idx, c.xUnits, c.yUnits, c.w, c.h);
    EXPECT_EQ(o.SrcX, c.srcX) << "frame " << c.idx << " of " << c.xUnits << "x" << c.yUnits;
    EXPECT_EQ(o.SrcY, c.srcY) << "frame " << c.idx << " of " << c.xUnits << "x" << c.yUnits;
  }
}

}  // namespace
}  // namespace pellow
