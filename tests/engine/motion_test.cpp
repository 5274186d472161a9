#include "engine/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace pellow {
namespace {

SpriteBody MakeBody(int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy,
                    int32_t mass = 100) {
  SpriteBody b;
  b.Index = index;
  b.X = x;
  b.Y = y;
  b.uWidth = w;
  b.uHeight = h;
  b.Dx = dx;
  b.Dy = dy;
  b.BdrX = 1000;
  b.BdrY = 1000;
  b.Mass = mass;
  return b;
}

// The same scene seen in a mirror standing at x = kMirror / 2: boxes swap left
// and right, horizontal velocities change sign. With even widths the centres
// mirror exactly.
constexpr int32_t kMirror = 1000;
SpriteBody MirrorX(SpriteBody b) {
  b.X = kMirror - b.X - b.uWidth;
  b.Dx = -b.Dx;
  return b;
}
SpriteBody MirrorY(SpriteBody b) {
  b.Y = kMirror - b.Y - b.uHeight;
  b.Dy = -b.Dy;
  return b;
}

// ---------------------------------------------------------------- UpdatePosition

struct StepCase {
  const char* name;
  int32_t x, dx, bdr;
  int32_t wantX, wantDx;
};

class UpdatePositionTest : public ::testing::TestWithParam<StepCase> {};

// Each case runs along x and, the same numbers, along y: the two axes obey one rule.
TEST_P(UpdatePositionTest, MovesThenTurnsBackFromTheEdges) {
  const StepCase& c = GetParam();
  SpriteBody alongX = MakeBody(0, c.x, 500, 10, 10, c.dx, 0);
  alongX.BdrX = c.bdr;
  UpdatePosition(alongX);
  EXPECT_EQ(alongX.X, c.wantX);
  EXPECT_EQ(alongX.Dx, c.wantDx);
  EXPECT_EQ(alongX.Y, 500);
  EXPECT_EQ(alongX.Dy, 0);

  SpriteBody alongY = MakeBody(0, 500, c.x, 10, 10, 0, c.dx);
  alongY.BdrY = c.bdr;
  UpdatePosition(alongY);
  EXPECT_EQ(alongY.Y, c.wantX);
  EXPECT_EQ(alongY.Dy, c.wantDx);
  EXPECT_EQ(alongY.X, 500);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdatePositionTest,
                         ::testing::Values(StepCase{"InsideKeepsItsVelocity", 100, 7, 500, 107, 7},
                                           StepCase{"PastTheLeftEdgeStaysThereAndTurnsRight", 2, -5, 500, -3, 5},
                                           StepCase{"PastTheRightEdgeStaysThereAndTurnsLeft", 498, 5, 500, 503, -5},
                                           StepCase{"OnTheLeftEdgeIsNotPast", 5, -5, 500, 0, -5},
                                           StepCase{"OnTheBorderIsNotPast", 495, 5, 500, 500, 5},
                                           StepCase{"StillOutsideAndAlreadyTurnedKeepsTurning", -8, 4, 500, -4, 4},
                                           StepCase{"AtRestStaysAtRest", 42, 0, 500, 42, 0},
                                           StepCase{"MovingLeftPastTheRightBorderKeepsLeft", 520, -5, 500, 515, -5}),
                         [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

TEST(UpdatePosition, AppliesTheFactorsAfterTheBounce) {
  SpriteBody b = MakeBody(0, 2, 2, 10, 10, -4, 3);
  b.DDx = 2;
  b.DDy = -1;
  UpdatePosition(b);
  EXPECT_EQ(b.X, -2);
  EXPECT_EQ(b.Dx, 8);  // turned to +4 first, then doubled
  EXPECT_EQ(b.Y, 5);
  EXPECT_EQ(b.Dy, -3);
}

// ---------------------------------------------------------------- CollisionTest

struct BoxCase {
  const char* name;
  SpriteBody self, other;
  bool want;
};

class CollisionTestTable : public ::testing::TestWithParam<BoxCase> {};

// Every case holds as given and in both mirrors: the box test has no preferred side.
TEST_P(CollisionTestTable, TouchesExactlyWhenOneOfItsOwnEdgesIsInTheOtherRange) {
  const BoxCase& c = GetParam();
  EXPECT_EQ(CollisionTest(c.self, c.other), c.want);
  EXPECT_EQ(CollisionTest(MirrorX(c.self), MirrorX(c.other)), c.want);
  EXPECT_EQ(CollisionTest(MirrorY(c.self), MirrorY(c.other)), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionTestTable,
    ::testing::Values(
        BoxCase{"Overlapping", MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 120, 110, 40, 40, 0, 0), true},
        BoxCase{"EdgeOnEdgeHorizontally", MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 140, 100, 40, 40, 0, 0),
                true},
        BoxCase{"EdgeOnEdgeVertically", MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 100, 140, 40, 40, 0, 0), true},
        BoxCase{"CornerOnCorner", MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 140, 140, 40, 40, 0, 0), true},
        BoxCase{"OnePixelApart", MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 141, 100, 40, 40, 0, 0), false},
        BoxCase{"SideBySideButAbove", MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 120, 20, 40, 40, 0, 0), false},
        // The small box lies strictly inside the large one's x range: from the
        // large one neither of its own x edges falls in the small range.
        BoxCase{"FromTheLargerAroundASmallOne", MakeBody(0, 100, 100, 60, 60, 0, 0), MakeBody(1, 120, 80, 20, 40, 0, 0),
                false},
        BoxCase{"FromTheSmallerInsideALargeOne", MakeBody(0, 120, 80, 20, 40, 0, 0),
                MakeBody(1, 100, 100, 60, 60, 0, 0), true},
        BoxCase{"FromTheLargerFullyAroundASmallOne", MakeBody(0, 100, 100, 60, 60, 0, 0),
                MakeBody(1, 120, 120, 20, 20, 0, 0), false}),
    [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.name); });

TEST(CollisionTest, ASpriteNeverCollidesWithItself) {
  const SpriteBody b = MakeBody(0, 10, 10, 30, 30, 1, 1);
  EXPECT_FALSE(CollisionTest(b, b));
  const SpriteBody twin = b;  // the same box, another sprite
  EXPECT_TRUE(CollisionTest(b, twin));
}

// ---------------------------------------------------------------- SlopeAngle

TEST(SlopeAngle, IsTheArcTangentOfRiseOverRun) {
  const double pi = std::numbers::pi;
  struct Case {
    double rise, run, want;
  };
  for (const Case& c : {Case{0, 5, 0}, Case{3, 3, pi / 4}, Case{-3, 3, -pi / 4}, Case{3, -3, -pi / 4},
                        Case{2, 1, std::atan(2.0)}, Case{-1, -2, std::atan(0.5)}}) {
    double a = 99;
    SlopeAngle(c.rise, c.run, a);
    EXPECT_NEAR(a, c.want, 1e-15) << c.rise << "/" << c.run;
  }
}

TEST(SlopeAngle, AVerticalSlopeGivesPlusOrMinusHalfPiOrZero) {
  double a = 99;
  SlopeAngle(7, 0, a);
  EXPECT_DOUBLE_EQ(a, std::numbers::pi / 2);
  SlopeAngle(-7, 0, a);
  EXPECT_DOUBLE_EQ(a, -std::numbers::pi / 2);
  SlopeAngle(0, 0, a);
  EXPECT_EQ(a, 0.0);
}

// ---------------------------------------------------------------- ResolveCollision

// Speeds after a head-on elastic collision, the textbook way.
std::pair<double, double> Elastic1D(double u1, double m1, double u2, double m2) {
  return {((m1 - m2) * u1 + 2 * m2 * u2) / (m1 + m2), ((m2 - m1) * u2 + 2 * m1 * u1) / (m1 + m2)};
}

TEST(ResolveCollision, TheWorkedExampleSwapsTheVelocitiesOfEqualMassesAndSeparates) {
  // Level with each other, boxes overlapping by 4 pixels.
  std::vector<SpriteBody> s = {MakeBody(0, 100, 200, 40, 40, 5, 0), MakeBody(1, 136, 200, 40, 40, -5, 0)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  EXPECT_EQ(s[0].Dx, -5);
  EXPECT_EQ(s[0].Dy, 0);
  EXPECT_EQ(s[1].Dx, 5);
  EXPECT_EQ(s[1].Dy, 0);
  // This sprite moves, so it is the one walked away, 5 pixels at a time.
  EXPECT_EQ(s[1].X, 136);
  EXPECT_EQ(s[0].X, 95);
  EXPECT_FALSE(CollisionTest(s[0], s[1]));
}

struct HeadOnCase {
  const char* name;
  int32_t u1, m1, u2, m2;
};

class HeadOnTable : public ::testing::TestWithParam<HeadOnCase> {};

// Sprites level with each other: the exchange is the one-dimensional elastic
// collision, and the same holds with the scene mirrored left to right (this
// sprite then on the right) and turned upright (one above the other).
TEST_P(HeadOnTable, ExchangesMomentumLikeAnElasticCollision) {
  const HeadOnCase& c = GetParam();
  const auto [v1, v2] = Elastic1D(c.u1, c.m1, c.u2, c.m2);
  const int32_t want1 = static_cast<int32_t>(std::nearbyint(v1));
  const int32_t want2 = static_cast<int32_t>(std::nearbyint(v2));

  std::vector<SpriteBody> s = {MakeBody(0, 300, 400, 40, 40, c.u1, 0, c.m1),
                               MakeBody(1, 330, 400, 40, 40, c.u2, 0, c.m2)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  EXPECT_EQ(s[0].Dx, want1);
  EXPECT_EQ(s[1].Dx, want2);
  EXPECT_EQ(s[0].Dy, 0);
  EXPECT_EQ(s[1].Dy, 0);

  std::vector<SpriteBody> m = {MirrorX(MakeBody(0, 300, 400, 40, 40, c.u1, 0, c.m1)),
                               MirrorX(MakeBody(1, 330, 400, 40, 40, c.u2, 0, c.m2))};
  EXPECT_TRUE(ResolveCollision(m, m[0]));
  EXPECT_EQ(m[0].Dx, -want1);
  EXPECT_EQ(m[1].Dx, -want2);
  EXPECT_EQ(m[0].X, kMirror - s[0].X - 40);  // the separation mirrored too
  EXPECT_EQ(m[1].X, kMirror - s[1].X - 40);

  std::vector<SpriteBody> v = {MakeBody(0, 400, 300, 40, 40, 0, c.u1, c.m1),
                               MakeBody(1, 400, 330, 40, 40, 0, c.u2, c.m2)};
  EXPECT_TRUE(ResolveCollision(v, v[0]));
  EXPECT_EQ(v[0].Dy, want1);
  EXPECT_EQ(v[1].Dy, want2);
  EXPECT_EQ(v[0].Dx, 0);
  EXPECT_EQ(v[1].Dx, 0);
  EXPECT_FALSE(CollisionTest(v[0], v[1]));
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadOnTable,
                         ::testing::Values(HeadOnCase{"EqualMassesSwap", 5, 100, -5, 100},
                                           HeadOnCase{"EqualMassesOneAtRest", 4, 100, 0, 100},
                                           HeadOnCase{"HeavyHitsLight", 4, 225, -4, 25},
                                           HeadOnCase{"LightHitsHeavy", 6, 6, -1, 225},
                                           HeadOnCase{"ChasingFromBehind", 9, 100, 2, 56},
                                           HeadOnCase{"LightAgainstHeavyRebounds", 6, 25, -2, 100}),
                         [](const ::testing::TestParamInfo<HeadOnCase>& i) { return std::string(i.param.name); });

TEST(ResolveCollision, HalvesRoundToTheEvenNeighbour) {
  // 100 at 5 hits 300 at rest: the new speeds are exactly -2.5 and +2.5.
  std::vector<SpriteBody> s = {MakeBody(0, 300, 400, 40, 40, 5, 0, 100), MakeBody(1, 330, 400, 40, 40, 0, 0, 300)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  EXPECT_EQ(s[0].Dx, -2);
  EXPECT_EQ(s[1].Dx, 2);
}

TEST(ResolveCollision, AGlancingBlowOnTheDiagonalSwapsTheAlongComponentsOnly) {
  // Centres on a 45-degree line; this sprite moves along it, the other across it.
  std::vector<SpriteBody> s = {MakeBody(0, 100, 100, 40, 40, 6, 6), MakeBody(1, 130, 130, 40, 40, 4, -4)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  // Equal masses: this one keeps only the cross component of the other's, and
  // the other gets this one's along component plus its own cross component.
  EXPECT_EQ(s[0].Dx, 0);
  EXPECT_EQ(s[0].Dy, 0);
  EXPECT_EQ(s[1].Dx, 10);
  EXPECT_EQ(s[1].Dy, 2);
  EXPECT_FALSE(CollisionTest(s[0], s[1]));
}

TEST(ResolveCollision, VerticallyAlignedCentresUseTheVerticalAxis) {
  // dx = 0 and dy > 0: angle pi/2, the vertical components are exchanged and
  // the horizontal ones kept.
  std::vector<SpriteBody> s = {MakeBody(0, 200, 100, 40, 40, 3, 7), MakeBody(1, 200, 130, 40, 40, -2, -1)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  EXPECT_EQ(s[0].Dx, 3);
  EXPECT_EQ(s[0].Dy, -1);
  EXPECT_EQ(s[1].Dx, -2);
  EXPECT_EQ(s[1].Dy, 7);

  // Mirrored top to bottom: dy < 0, angle -pi/2, the same exchange.
  std::vector<SpriteBody> m = {MirrorY(MakeBody(0, 200, 100, 40, 40, 3, 7)),
                               MirrorY(MakeBody(1, 200, 130, 40, 40, -2, -1))};
  EXPECT_TRUE(ResolveCollision(m, m[0]));
  EXPECT_EQ(m[0].Dx, 3);
  EXPECT_EQ(m[0].Dy, 1);
  EXPECT_EQ(m[1].Dx, -2);
  EXPECT_EQ(m[1].Dy, -7);
}

TEST(CollisionResponse, TheEnergySquaresEachSpeedBeforeMultiplyingByItsMass) {
  // Centres 4 right and 3 below: cos a = 0.8, sin a = 0.6 (to the nearest
  // double). Along that line this sprite moves at u1 = -10.2, the other at
  // u2 = -4; across it at 1.4 and 8. Masses 100: P = -1420 and, on paper,
  // E = 6002, D = 384400 = 620^2, so r1 = (-1420 + 620) / 200 is the old u2
  // exactly and the other root, the exchange, is taken. Evaluated as written,
  // 100 * (u1 * u1) keeps E at 6002; as (100 * u1) * u1 it comes out an ulp
  // short, D truncates to 384399, r1 misses -4 and nobody's speed changes.
  const CollisionVelocities v = CollisionResponse(4, 3, -9, -5, 100, -8, 4, 100);
  // This sprite: -4 along, 1.4 across = (-4.04, -1.28); the other: -10.2
  // along, 8 across = (-12.96, 0.28).
  EXPECT_EQ(v.Dx, -4);
  EXPECT_EQ(v.Dy, -1);
  EXPECT_EQ(v.OtherDx, -13);
  EXPECT_EQ(v.OtherDy, 0);
}

TEST(ResolveCollision, AllFourVelocitiesZeroMeansNoSeparationButStillACollision) {
  std::vector<SpriteBody> s = {MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 110, 120, 40, 40, 0, 0)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  EXPECT_EQ(s[0].X, 100);
  EXPECT_EQ(s[0].Y, 100);
  EXPECT_EQ(s[1].X, 110);
  EXPECT_EQ(s[1].Y, 120);
  EXPECT_TRUE(CollisionTest(s[0], s[1]));
}

TEST(ResolveCollision, ARestingSpriteLetsTheSeparationMoveTheOther) {
  // Centres level (angle 0), the other moves straight down: nothing to
  // exchange along the line, so this one stays at rest and the other walks off.
  std::vector<SpriteBody> s = {MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 130, 100, 40, 40, 0, 3)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  EXPECT_EQ(s[0].Dx, 0);
  EXPECT_EQ(s[0].Dy, 0);
  EXPECT_EQ(s[1].Dx, 0);
  EXPECT_EQ(s[1].Dy, 3);
  EXPECT_EQ(s[0].X, 100);
  EXPECT_EQ(s[0].Y, 100);
  EXPECT_EQ(s[1].X, 130);
  EXPECT_EQ(s[1].Y, 142);  // 14 steps of 3: the first y past 140
  EXPECT_FALSE(CollisionTest(s[0], s[1]));
}

TEST(ResolveCollision, TheLoopStopsAtOnceWhenBothComeToRest) {
  // The other's factors stop it after its first separation step, still touching.
  std::vector<SpriteBody> s = {MakeBody(0, 100, 100, 40, 40, 0, 0), MakeBody(1, 130, 100, 40, 40, 0, 3)};
  s[1].DDx = 0;
  s[1].DDy = 0;
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  EXPECT_EQ(s[1].Y, 103);
  EXPECT_EQ(s[1].Dy, 0);
  EXPECT_TRUE(CollisionTest(s[0], s[1]));
}

TEST(ResolveCollision, ASeparationThatCanNeverEndIsCutAtTheBound) {
  // Same centre as a box spanning the whole area; this sprite moves across the
  // line of centres only, so the exchange leaves it as it is, and it bounces
  // up and down inside the big box for ever.
  SpriteBody self = MakeBody(0, 100, 100, 10, 10, 0, 1);
  self.BdrY = 200;
  std::vector<SpriteBody> s = {self, MakeBody(1, -895, -895, 2000, 2000, 0, 0)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  SpriteBody expected = self;
  for (int32_t i = 0; i < kMaxSeparationSteps; ++i) UpdatePosition(expected);
  EXPECT_EQ(s[0].X, expected.X);
  EXPECT_EQ(s[0].Y, expected.Y);
  EXPECT_EQ(s[0].Dy, expected.Dy);
  EXPECT_TRUE(CollisionTest(s[0], s[1]));
}

TEST(ResolveCollision, LooksOnlyAtSpritesOfHigherIndex) {
  std::vector<SpriteBody> s = {MakeBody(0, 100, 100, 40, 40, 5, 0), MakeBody(1, 136, 100, 40, 40, -5, 0)};
  EXPECT_FALSE(ResolveCollision(s, s[1]));
  EXPECT_EQ(s[0].Dx, 5);
  EXPECT_EQ(s[1].Dx, -5);
  EXPECT_EQ(s[1].X, 136);
}

TEST(ResolveCollision, HandlesEveryTouchingSpriteInIndexOrder) {
  // Sprite 0 at rest between two others; 3 is far away. 0 first takes 1's
  // speed and is walked clear of it, to the left, into 2, with which it swaps again.
  std::vector<SpriteBody> s = {MakeBody(0, 200, 100, 40, 40, 0, 0), MakeBody(1, 236, 100, 40, 40, -4, 0),
                               MakeBody(2, 164, 100, 40, 40, 3, 0), MakeBody(3, 700, 700, 40, 40, 1, 1)};
  EXPECT_TRUE(ResolveCollision(s, s[0]));
  EXPECT_EQ(s[1].Dx, 0);
  EXPECT_EQ(s[0].Dx, 3);
  EXPECT_EQ(s[2].Dx, -4);
  EXPECT_FALSE(CollisionTest(s[0], s[2]));
  EXPECT_EQ(s[3].X, 700);
  EXPECT_EQ(s[3].Dx, 1);
}

TEST(ResolveCollision, WorksOnASequenceOfPointersWithGaps) {
  SpriteBody a = MakeBody(0, 100, 200, 40, 40, 5, 0);
  SpriteBody b = MakeBody(2, 136, 200, 40, 40, -5, 0);
  std::vector<std::unique_ptr<SpriteBody>> seq;
  seq.push_back(std::make_unique<SpriteBody>(a));
  seq.push_back(nullptr);
  seq.push_back(std::make_unique<SpriteBody>(b));
  EXPECT_TRUE(ResolveCollision(seq, *seq[0]));
  EXPECT_EQ(seq[0]->Dx, -5);
  EXPECT_EQ(seq[2]->Dx, 5);
}

}  // namespace
}  // namespace pellow
