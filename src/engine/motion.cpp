#include "engine/motion.h"

#include <cmath>

#include "engine/trig.h"

namespace pellow {

void SlopeAngle(double Rise, double Run, double& Angle) {
  if (Run != 0) {
    Angle = Atan(Rise / Run);
  } else {
    const double sign = Rise > 0 ? 1.0 : (Rise < 0 ? -1.0 : 0.0);
    Angle = sign * 2 * Atan(1.0);
  }
}

// Every formula is evaluated exactly as it is written: terms in their written
// order, each product formed where it is written (u2 * u2 is a square of its
// own, then multiplied by the mass), the discriminant truncated before its
// root. Each of these rounds, so another grouping, even one equal on paper,
// gives another double now and then, and the choice of root below compares
// doubles exactly: one ulp anywhere upstream can turn an exchange of speeds
// into none. The trigonometry is our own and correctly rounded (engine/trig.h),
// the square root is IEEE's, so the same bits come out in every build.
CollisionVelocities CollisionResponse(int32_t dx, int32_t dy, int32_t Dx1, int32_t Dy1, int32_t m1_, int32_t Dx2,
                                      int32_t Dy2, int32_t m2_) {
  double a = 0;
  SlopeAngle(static_cast<double>(dy), static_cast<double>(dx), a);
  const double C = Cos(a);
  const double S = Sin(a);

  // Components along the line of centres (u) and across it (w).
  const double u1 = Dx1 * C + Dy1 * S;
  const double w1 = Dy1 * C - Dx1 * S;
  const double u2 = Dx2 * C + Dy2 * S;
  const double w2 = Dy2 * C - Dx2 * S;

  const double m1 = m1_;
  const double m2 = m2_;
  // Momentum and energy, P = m2 u2 + m1 u1 and E = (m2 u2^2 + m1 u1^2) x 0.5:
  // each speed squared first, then times its mass (not (m2 u2) u2).
  const double P = m2 * u2 + m1 * u1;
  const double E = (m2 * (u2 * u2) + m1 * (u1 * u1)) * 0.5;

  // Momentum and energy kept: new u2 solves a quadratic. One root is the old
  // u2 (no exchange); the other is the exchange. The discriminant as written,
  // D = P^2 - (P^2 - 2 E m1) x (m1/m2 + 1), truncated to a whole number.
  const double D = std::trunc(P * P - (P * P - 2 * E * m1) * (m1 / m2 + 1));
  const double R = std::sqrt(D);
  const double r1 = (P + R) / (m2 + m1);
  const double r2 = (P - R) / (m2 + m1);
  const double newU2 = (r1 == u2) ? r2 : r1;
  const double newU1 = (P - m2 * newU2) / m1;

  CollisionVelocities v;
  v.Dx = RoundToInt32(newU1 * C - w1 * S);
  v.Dy = RoundToInt32(newU1 * S + w1 * C);
  v.OtherDx = RoundToInt32(newU2 * C - w2 * S);
  v.OtherDy = RoundToInt32(newU2 * S + w2 * C);
  return v;
}

}  // namespace pellow
