#include "engine/trig.h"

#include "engine/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace pellow {
namespace {

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Distance in ulps between two doubles of the same sign.
int64_t Ulps(double a, double b) { return std::llabs(static_cast<int64_t>(Bits(a)) - static_cast<int64_t>(Bits(b))); }

// The angles the collision response meets: the slopes between two centres.
template <typename F>
void ForEverySlope(F f) {
  for (int dy = -120; dy <= 120; ++dy)
    for (int dx = -120; dx <= 120; ++dx)
      if (dx != 0) f(static_cast<double>(dy) / static_cast<double>(dx));
}

TEST(Trig, CloseToTheLibraryFunctions) {
  int64_t worst_atan = 0, worst_sin = 0, worst_cos = 0;
  ForEverySlope([&](double r) {
    const double a = Atan(r);
    worst_atan = std::max(worst_atan, Ulps(a, std::atan(r)));
    if (a != 0) worst_sin = std::max(worst_sin, Ulps(Sin(a), std::sin(a)));
    worst_cos = std::max(worst_cos, Ulps(Cos(a), std::cos(a)));
  });
  EXPECT_LE(worst_atan, 2);
  EXPECT_LE(worst_sin, 2);
  EXPECT_LE(worst_cos, 2);
}

TEST(Trig, SpecialAngles) {
  const double pio2 = 2 * Atan(1.0);
  EXPECT_EQ(Bits(pio2), Bits(std::acos(0.0)));
  EXPECT_EQ(Atan(0.0), 0.0);
  EXPECT_EQ(Sin(0.0), 0.0);
  EXPECT_EQ(Cos(0.0), 1.0);
  EXPECT_EQ(Sin(pio2), 1.0);
  EXPECT_EQ(Sin(-pio2), -1.0);
  EXPECT_DOUBLE_EQ(Cos(pio2), 6.123233995736766e-17);
  EXPECT_LE(Ulps(Atan(1e300), std::atan(1e300)), 1);
  EXPECT_LE(Ulps(-Atan(-7.5), std::atan(7.5)), 2);
}

// The same bits in every build: this digest of every angle the collision
// response can take over the range where the functions are proven correctly
// rounded (trig_mpfrtest.cpp, natively), with its sine and cosine, is checked
// natively and again in the i686 build under Wine. So the i686 build is
// correctly rounded there too.
TEST(Trig, SameBitsInEveryBuild) {
  uint64_t h = 1469598103934665603ull;
  for (int dy = -kExactSlopeBound; dy <= kExactSlopeBound; ++dy)
    for (int dx = -kExactSlopeBound; dx <= kExactSlopeBound; ++dx) {
      double a = 99;
      SlopeAngle(dy, dx, a);
      for (double v : {a, Sin(a), Cos(a)}) {
        h ^= Bits(v);
        h *= 1099511628211ull;
      }
    }
  EXPECT_EQ(h, 13186897551146354545ull);
}

// And so do the collisions built on them: a digest of the new velocities over
// a spread of centre offsets, speeds and masses.
TEST(Trig, CollisionResponsesSameInEveryBuild) {
  uint64_t h = 1469598103934665603ull;
  int exchanges = 0;
  for (int dy = -40; dy <= 40; dy += 3)
    for (int dx = -40; dx <= 40; dx += 3)
      for (int speed = -9; speed <= 9; speed += 2)
        for (int m : {6, 25, 100, 225}) {
          CollisionVelocities v = CollisionResponse(dx, dy, speed, 3, 100, -speed / 2, speed, m);
          exchanges += v.Dx != speed;
          for (int32_t x : {v.Dx, v.Dy, v.OtherDx, v.OtherDy}) {
            h ^= static_cast<uint32_t>(x);
            h *= 1099511628211ull;
          }
        }
  EXPECT_GT(exchanges, 1000);
  EXPECT_EQ(h, 5709129713332309848ull);
}

}  // namespace
}  // namespace pellow
