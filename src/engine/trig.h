// Arc tangent, sine and cosine computed with nothing but IEEE additions,
// multiplications and divisions in a fixed order, so that every build of the
// program (x86-64 and i686, whatever C library) gets the very same bits. The
// C libraries' own functions differ by an ulp here and there, and the
// collision response compares doubles exactly.
#pragma once

namespace pellow {

// Accurate to a few ulp over the whole range.
double Atan(double x);

// For angles in [-pi/2, pi/2] (what Atan returns), accurate to a few ulp;
// Cos(pi/2) is pi/2's own rounding error, 6.123e-17, as with the C library.
double Sin(double a);
double Cos(double a);

}  // namespace pellow
