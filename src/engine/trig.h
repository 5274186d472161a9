// Arc tangent, sine and cosine for the collision response, correctly rounded:
// each returns the double nearest the exact value of the function at its
// argument. They are computed with nothing but IEEE additions, subtractions,
// multiplications and divisions in a fixed order (carried in pairs of doubles,
// rounded once at the end), so every build of the program (x86-64 and i686,
// whatever C library) gets the very same bits. The C libraries' own functions
// differ from each other and from the exact value by an ulp here and there, and
// the collision response compares doubles exactly.
#pragma once
#include <cstdint>

namespace pellow {

// The collision response takes the angle of the slope dy / dx between two
// sprite centres, with |dx|, |dy| at most the sum of the two half sizes: 73
// with the largest logo (48 pixels) at the largest factor (1.5). The three
// functions are proven correctly rounded, by an exhaustive comparison with
// multiple-precision arithmetic, on every slope with |dx|, |dy| up to this
// bound (the double quotient dy / dx, dx != 0, as the collision response forms
// it), on the angles Atan gives for them, on +-pi/2 (the nearest doubles) and 0.
inline constexpr int32_t kExactSlopeBound = 256;

// Correctly rounded on the slopes above; elsewhere within an ulp of the
// exact value (the evaluation carries about 100 bits), on the whole range.
// Atan(1) is the double nearest pi/4, so 2 * Atan(1) is the double nearest pi/2.
double Atan(double x);

// For angles in [-pi/2, pi/2] (what Atan returns): correctly rounded on the
// angles above, within an ulp elsewhere in that range. Cos of the double
// nearest pi/2 is what that double misses of pi/2, 6.123e-17.
double Sin(double a);
double Cos(double a);

}  // namespace pellow
