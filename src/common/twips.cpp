/*
 * Scales by a ratio in 64-bit arithmetic with MulDiv-style rounding, and builds the twip and font
 * conversions on it.
 */
#include "common/twips.h"

#include <cmath>
#include <cstdint>

namespace pellow {

int ScaleRounded(int value, int numerator, int denominator) {
  int64_t product = static_cast<int64_t>(value) * numerator;
  int64_t d = denominator;
  if (d < 0) {
    product = -product;
    d = -d;
  }
  // Half the divisor is added away from zero before the division truncates: 8 × 96 / 1440 = 0.53
  // rounds to 1.
  const int64_t half = d / 2;
  const int64_t q = product >= 0 ? (product + half) / d : (product - half) / d;
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<int>(q);
}

int TwipsToPixels(int twips, int dpi) { return ScaleRounded(twips, dpi, kTwipsPerInch); }

PixelRect TwipsToPixels(const TwipsRect& r, int dpi) {
  const int left = TwipsToPixels(r.left, dpi);
  const int top = TwipsToPixels(r.top, dpi);
  return {left, top, TwipsToPixels(r.left + r.width, dpi) - left, TwipsToPixels(r.top + r.height, dpi) - top};
}

int FontHeightForDpi(double points, int dpi) {
  const int hundredths = static_cast<int>(std::lround(points * 100));
  // 12 points at 96 DPI is 1200 × 96 / 7200 = 16, asked for as -16.
  return -ScaleRounded(hundredths, dpi, 72 * 100);
}

}  // namespace pellow
