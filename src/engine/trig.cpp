#include "engine/trig.h"

#include <array>

namespace pellow {
namespace {

// ---------------------------------------------------------------- pairs of doubles
//
// A value carried as hi + lo, |lo| at most half an ulp of hi: about 106 bits.
// The error-free transforms below use only + - * and rely on each operation
// being rounded to nearest double on its own (the build forbids contracting a
// product and a sum into a fused multiply-add, and uses SSE2 arithmetic on
// i686), so they give the same bits everywhere.
struct Pair {
  double hi, lo;
};

// a + b exactly, for |a| >= |b| (or a == 0).
constexpr Pair QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, whatever their sizes.
constexpr Pair TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a split into two halves of 26 bits each, a = hi + lo exactly.
constexpr Pair Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly.
constexpr Pair TwoProduct(double a, double b) {
  const double p = a * b;
  const Pair x = Split(a);
  const Pair y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr Pair Add(Pair a, Pair b) {
  Pair s = TwoSum(a.hi, b.hi);
  const Pair t = TwoSum(a.lo, b.lo);
  s.lo = s.lo + t.hi;
  s = QuickTwoSum(s.hi, s.lo);
  s.lo = s.lo + t.lo;
  return QuickTwoSum(s.hi, s.lo);
}

constexpr Pair Negate(Pair a) { return {-a.hi, -a.lo}; }

constexpr Pair Sub(Pair a, Pair b) { return Add(a, Negate(b)); }

constexpr Pair Mul(Pair a, Pair b) {
  Pair p = TwoProduct(a.hi, b.hi);
  p.lo = p.lo + (a.hi * b.lo + a.lo * b.hi);
  return QuickTwoSum(p.hi, p.lo);
}

constexpr Pair Div(Pair a, Pair b) {
  // Long division: three quotient digits, each from the exact remainder.
  const double q1 = a.hi / b.hi;
  Pair r = Sub(a, Mul(b, Pair{q1, 0}));
  const double q2 = r.hi / b.hi;
  r = Sub(r, Mul(b, Pair{q2, 0}));
  const double q3 = r.hi / b.hi;
  return Add(QuickTwoSum(q1, q2), Pair{q3, 0});
}

// The one rounding of a result to a double: the nearest double to hi + lo.
// Each function below carries its result as a pair to within about 2^-100 of
// its size, some 2^-47 of an ulp of the double. Over the collision response's
// arguments (trig.h) no exact value comes closer than 2^-17 ulp to a midpoint
// between two doubles, so this rounding gives the nearest double to the exact
// value; the exhaustive test against MPFR checks every one of them.
constexpr double Round(Pair a) { return a.hi + a.lo; }

// ---------------------------------------------------------------- constants
//
// Each constant as the nearest double (hi), the nearest double to what hi
// misses (lo) and, for pi/2, the nearest double to what those two miss
// (worked out with 400-bit arithmetic).
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;
constexpr double kPio2Lo2 = -0x1.f1976b7ed8fbcp-110;
constexpr double kPio4Hi = 0x1.921fb54442d18p-1;

// atan(k/8) for k = 0 .. 8.
// clang-format off
constexpr Pair kAtanEighths[9] = {
    {0.0, 0.0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};
// clang-format on

// Below this size the functions' first terms already round to the result:
// atan x and sin x to x, cos x to 1 (and the pairs would lose bits to underflow).
constexpr double kTiny = 0x1p-27;
// Above this, atan x rounds to the double nearest pi/2.
constexpr double kHuge = 0x1p+53;

// ---------------------------------------------------------------- series

// The series' coefficients as pairs, worked out by the compiler with the very
// operations above (a constant expression rounds each operation to nearest, as
// the program does).
constexpr int kAtanTerms = 13;  // v, v^3, ..., v^25
constexpr int kSinTerms = 14;   // x, x^3, ..., x^27
constexpr int kCosTerms = 15;   // 1, x^2, ..., x^28

// 1/(2k+1), the coefficients of atan.
constexpr std::array<Pair, kAtanTerms> AtanCoefficients() {
  std::array<Pair, kAtanTerms> c{};
  for (int k = 0; k < kAtanTerms; ++k) c[k] = Div(Pair{1, 0}, Pair{2.0 * k + 1, 0});
  return c;
}
constexpr std::array<Pair, kAtanTerms> kAtanCoefficients = AtanCoefficients();

// 1/n! for n = 0 .. 2 * kCosTerms - 1: sin takes the odd ones, cos the even ones.
constexpr std::array<Pair, 2 * kCosTerms> InverseFactorials() {
  std::array<Pair, 2 * kCosTerms> f{};
  f[0] = {1, 0};
  for (int n = 1; n < 2 * kCosTerms; ++n) f[n] = Div(f[n - 1], Pair{static_cast<double>(n), 0});
  return f;
}
constexpr std::array<Pair, 2 * kCosTerms> kInverseFactorials = InverseFactorials();
static_assert(kSinTerms <= kCosTerms, "sin takes its coefficients from the same table");

// atan v = v - v^3/3 + v^5/5 - ... for |v| <= 1/16: the first term left out,
// v^27/27, is below 2^-108 of v.
Pair AtanSeries(Pair v) {
  const Pair v2 = Mul(v, v);
  Pair sum = kAtanCoefficients[kAtanTerms - 1];
  for (int k = kAtanTerms - 2; k >= 0; --k) sum = Sub(kAtanCoefficients[k], Mul(v2, sum));
  return Mul(v, sum);
}

// sin x = x - x^3/3! + x^5/5! - ... for |x| <= pi/4: the first term left out,
// x^29/29!, is below 2^-112 of x.
Pair SinKernel(Pair x) {
  const Pair x2 = Mul(x, x);
  Pair sum = kInverseFactorials[2 * kSinTerms - 1];
  for (int k = kSinTerms - 2; k >= 0; --k) sum = Sub(kInverseFactorials[2 * k + 1], Mul(x2, sum));
  return Mul(x, sum);
}

// cos x = 1 - x^2/2! + x^4/4! - ... for |x| <= pi/4: the first term left out,
// x^30/30!, is below 2^-118.
Pair CosKernel(Pair x) {
  const Pair x2 = Mul(x, x);
  Pair sum = kInverseFactorials[2 * kCosTerms - 2];
  for (int k = kCosTerms - 2; k >= 0; --k) sum = Sub(kInverseFactorials[2 * k], Mul(x2, sum));
  return sum;
}

// ---------------------------------------------------------------- reductions

// atan t for t in [0, 2^53]. With u = t, or u = 1/t for t > 1 (atan t is then
// pi/2 - atan u), u in [0, 1] is moved to the nearest c = k/8:
// atan u = atan c + atan v, v = (u - c) / (1 + u c), |v| <= 1/16. For t > 1,
// v = (1 - c t) / (t + c): one division either way.
Pair AtanPositive(double t) {
  const bool inverted = t > 1;
  const double u = inverted ? 1 / t : t;  // only picks the table entry
  const int k = static_cast<int>(u * 8 + 0.5);
  const double c = k / 8.0;
  Pair v;
  if (inverted) {
    v = Div(Sub(Pair{1, 0}, TwoProduct(c, t)), TwoSum(t, c));
  } else {
    v = Div(TwoSum(t, -c), Add(Pair{1, 0}, TwoProduct(c, t)));
  }
  const Pair r = Add(kAtanEighths[k], AtanSeries(v));
  return inverted ? Sub(Pair{kPio2Hi, kPio2Lo}, r) : r;
}

// pi/2 - t for t in [pi/4, pi/2]: the first subtraction is exact.
Pair ComplementOf(double t) {
  Pair r = TwoSum(kPio2Hi - t, kPio2Lo);
  r.lo = r.lo + kPio2Lo2;
  return QuickTwoSum(r.hi, r.lo);
}

}  // namespace

double Atan(double x) {
  if (x != x) return x;
  const bool negative = x < 0;
  const double t = negative ? -x : x;
  if (t < kTiny) return x;  // keeps the sign of a zero
  const double r = t > kHuge ? kPio2Hi : Round(AtanPositive(t));
  return negative ? -r : r;
}

double Sin(double a) {
  const bool negative = a < 0;
  const double t = negative ? -a : a;
  if (t < kTiny) return a;
  const double r = Round(t <= kPio4Hi ? SinKernel(Pair{t, 0}) : CosKernel(ComplementOf(t)));
  return negative ? -r : r;
}

double Cos(double a) {
  const double t = a < 0 ? -a : a;
  if (t < kTiny) return 1;
  return Round(t <= kPio4Hi ? CosKernel(Pair{t, 0}) : SinKernel(ComplementOf(t)));
}

}  // namespace pellow
