#include "engine/trig.h"

namespace pellow {
namespace {

// pi/2 as the nearest double, and what that double misses of pi/2.
constexpr double kPio2Hi = 1.5707963267948966192;
constexpr double kPio2Lo = 6.123233995736766036e-17;
constexpr double kPio4 = 0.78539816339744830962;
constexpr double kPio6 = 0.52359877559829887308;
constexpr double kSqrt3 = 1.7320508075688772935;
constexpr double kTanPi12 = 0.26794919243112270647;  // 2 - sqrt(3)

// x - x^3/3 + x^5/5 - ... for |x| <= tan(pi/12): 17 terms reach far below an ulp.
double AtanSeries(double x) {
  const double x2 = x * x;
  double sum = 0;
  for (int k = 16; k >= 0; --k) {
    const double term = 1.0 / (2 * k + 1);
    sum = (k % 2 == 0 ? term : -term) + x2 * sum;
  }
  return x * sum;
}

// atan of x in [0, 1].
double AtanUnit(double x) {
  if (x <= kTanPi12) return AtanSeries(x);
  // Diagonals are common (and 2 * atan(1) must be pi/2's double exactly).
  if (x == 1) return kPio4;
  // atan(x) = pi/6 + atan((x*sqrt(3) - 1) / (x + sqrt(3)))
  return kPio6 + AtanSeries((x * kSqrt3 - 1) / (x + kSqrt3));
}

// Taylor series for |x| <= pi/4; the first neglected term is far below an ulp.
double SinKernel(double x) {
  const double x2 = x * x;
  double sum = 0;
  for (int k = 12; k >= 1; --k) sum = 1.0 - x2 * sum / ((2 * k) * (2 * k + 1));
  return x * sum;
}

double CosKernel(double x) {
  const double x2 = x * x;
  double sum = 0;
  for (int k = 12; k >= 1; --k) sum = 1.0 - x2 * sum / ((2 * k - 1) * (2 * k));
  return sum;
}

// pi/2 - |a| for |a| in [pi/4, pi/2]; the subtraction of the high part is exact.
double ComplementOf(double a) { return (kPio2Hi - a) + kPio2Lo; }

}  // namespace

double Atan(double x) {
  if (x != x) return x;
  const bool negative = x < 0;
  const double t = negative ? -x : x;
  double r;
  if (t <= 1) {
    r = AtanUnit(t);
  } else {
    r = (kPio2Hi - AtanUnit(1 / t)) + kPio2Lo;
  }
  return negative ? -r : r;
}

double Sin(double a) {
  const bool negative = a < 0;
  const double t = negative ? -a : a;
  const double r = t <= kPio4 ? SinKernel(t) : CosKernel(ComplementOf(t));
  return negative ? -r : r;
}

double Cos(double a) {
  const double t = a < 0 ? -a : a;
  return t <= kPio4 ? CosKernel(t) : SinKernel(ComplementOf(t));
}

}  // namespace pellow
