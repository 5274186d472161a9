// Atan, Sin and Cos against MPFR, exhaustively over every argument the
// collision response can meet (centre offsets up to kExactSlopeBound, see
// engine/trig.h): each must be the double nearest the exact value, which MPFR
// rounds correctly. Native only (MPFR is not built for the
// i686 side); the cross-build digests in trig_test.cpp then carry the same
// bits over to the i686 build.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/motion.h"
#include "engine/trig.h"

namespace pellow {
namespace {

// One MPFR number of a double's precision, so each operation rounds to the
// nearest double exactly once (no double rounding through a wider value).
class Mp {
 public:
  Mp() { mpfr_init2(v_, 53); }
  ~Mp() { mpfr_clear(v_); }
  Mp(const Mp&) = delete;
  Mp& operator=(const Mp&) = delete;
  mpfr_ptr get() { return v_; }
  double Value() const { return mpfr_get_d(v_, MPFR_RNDN); }  // exact: 53 bits

 private:
  mpfr_t v_;
};

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) rounded to a double in the given direction.
double Rounded(MpfrFunction f, double x, mpfr_rnd_t direction) {
  Mp in, out;
  mpfr_set_d(in.get(), x, MPFR_RNDN);
  f(out.get(), in.get(), direction);
  return out.Value();
}

double CorrectlyRounded(MpfrFunction f, double x) { return Rounded(f, x, MPFR_RNDN); }

// Collects mismatches and prints the first few with every bit shown.
struct Mismatches {
  const char* name;
  int64_t count = 0;
  int64_t checked = 0;
  void Check(double x, double got, double want) {
    ++checked;
    if (got == want && std::signbit(got) == std::signbit(want)) return;
    if (++count <= 10) ADD_FAILURE() << name << "(" << Hex(x) << ") = " << Hex(got) << ", nearest is " << Hex(want);
  }
  static std::string Hex(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
  }
};

// Every slope dy / dx between two centres, |dx|, |dy| up to the bound, as the
// collision response forms it (the double quotient), once each.
std::vector<double> EverySlope() {
  std::vector<double> slopes;
  for (int32_t dy = -kExactSlopeBound; dy <= kExactSlopeBound; ++dy)
    for (int32_t dx = -kExactSlopeBound; dx <= kExactSlopeBound; ++dx)
      if (dx != 0) slopes.push_back(static_cast<double>(dy) / static_cast<double>(dx));
  std::sort(slopes.begin(), slopes.end());
  slopes.erase(std::unique(slopes.begin(), slopes.end()), slopes.end());
  return slopes;
}

TEST(TrigAgainstMpfr, EverySlopeAngleAndItsSineAndCosineAreCorrectlyRounded) {
  const std::vector<double> slopes = EverySlope();
  Mismatches atan{"Atan"}, sin{"Sin"}, cos{"Cos"};
  std::vector<double> angles;
  angles.reserve(slopes.size() + 3);
  for (double q : slopes) {
    const double a = Atan(q);
    atan.Check(q, a, CorrectlyRounded(mpfr_atan, q));
    angles.push_back(a);
  }
  // Vertical slopes: SlopeAngle's +-pi/2 and 0.
  for (double rise : {1.0, -1.0, 0.0}) {
    double a = 99;
    SlopeAngle(rise, 0, a);
    angles.push_back(a);
  }
  for (double a : angles) {
    sin.Check(a, Sin(a), CorrectlyRounded(mpfr_sin, a));
    cos.Check(a, Cos(a), CorrectlyRounded(mpfr_cos, a));
  }
  // Some 80,000 distinct fractions: the enumeration did run.
  EXPECT_GT(atan.checked, 75000);
  EXPECT_EQ(atan.count, 0) << "of " << atan.checked;
  EXPECT_EQ(sin.count, 0) << "of " << sin.checked;
  EXPECT_EQ(cos.count, 0) << "of " << cos.checked;
}

// Beyond the collision response's arguments the functions are still within an
// ulp: the result is one of the two doubles around the exact value. Arguments
// spread over every binade atan can tell apart, and over [-pi/2, pi/2].
TEST(TrigAgainstMpfr, WithinAnUlpElsewhere) {
  Mismatches atan{"Atan"}, sin{"Sin"}, cos{"Cos"};
  const auto check = [](Mismatches& m, MpfrFunction f, double x, double got) {
    const double down = Rounded(f, x, MPFR_RNDD);
    const double up = Rounded(f, x, MPFR_RNDU);
    m.Check(x, got, got == up ? up : down);
  };
  std::mt19937_64 gen(14);
  std::uniform_real_distribution<double> mantissa(1, 2);
  for (int e = -60; e <= 70; ++e)
    for (int i = 0; i < 400; ++i) {
      const double x = std::ldexp(mantissa(gen), e) * (i % 2 ? -1 : 1);
      check(atan, mpfr_atan, x, Atan(x));
    }
  const double half_pi = 0x1.921fb54442d18p+0;
  std::uniform_real_distribution<double> angle(-half_pi, half_pi);
  for (int i = 0; i < 50000; ++i) {
    const double a = angle(gen);
    check(sin, mpfr_sin, a, Sin(a));
    check(cos, mpfr_cos, a, Cos(a));
  }
  for (double a : {half_pi, -half_pi, std::nextafter(half_pi, 0.0), 0x1p-20, -0x1p-27, 0x1p-28, 0x1p-60}) {
    check(sin, mpfr_sin, a, Sin(a));
    check(cos, mpfr_cos, a, Cos(a));
  }
  for (double x : {1e300, -1e300, 0x1p53, 0x1p54, 0x1p-27, 0x1p-28, 1e-300, 0x1p-1074})
    check(atan, mpfr_atan, x, Atan(x));
  EXPECT_EQ(Atan(HUGE_VAL), half_pi);
  EXPECT_EQ(atan.count, 0) << "of " << atan.checked;
  EXPECT_EQ(sin.count, 0) << "of " << sin.checked;
  EXPECT_EQ(cos.count, 0) << "of " << cos.checked;
}

TEST(TrigAgainstMpfr, AVerticalSlopeIsTheDoubleNearestHalfPi) {
  Mp half_pi;
  mpfr_const_pi(half_pi.get(), MPFR_RNDN);
  mpfr_div_2ui(half_pi.get(), half_pi.get(), 1, MPFR_RNDN);  // exact
  double a = 99;
  SlopeAngle(7, 0, a);
  EXPECT_EQ(a, half_pi.Value());
  SlopeAngle(-7, 0, a);
  EXPECT_EQ(a, -half_pi.Value());
}

}  // namespace
}  // namespace pellow
