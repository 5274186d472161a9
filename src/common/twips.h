// Dialog geometry is given in twips (1440 to the inch) and fonts in points
// (72 to the inch); the screen counts pixels, whose number per inch (the DPI)
// depends on the monitor a window is on. These are the conversions, for any
// DPI, rounded the way the system's MulDiv rounds: to the nearest pixel,
// halves away from zero.
#pragma once

namespace pellow {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kStandardDpi = 96;  // 100 %: 15 twips per pixel

// value × numerator / denominator, rounded to the nearest integer (halves
// away from zero), computed without overflow; denominator must not be 0.
int ScaleRounded(int value, int numerator, int denominator);

// A length or position in twips, in pixels at `dpi`.
int TwipsToPixels(int twips, int dpi);

struct TwipsRect {
  int left, top, width, height;
};
struct PixelRect {
  int left, top, width, height;
  bool operator==(const PixelRect&) const = default;
};

// A rectangle in twips, in pixels at `dpi`. Its edges are converted, not its
// size, so rectangles that touch in twips touch in pixels at every DPI.
PixelRect TwipsToPixels(const TwipsRect& r, int dpi);

// The height to ask for (LOGFONT's lfHeight: negative, the character height
// without internal leading) to get a font of `points` at `dpi`. Points are
// taken to the hundredth.
int FontHeightForDpi(double points, int dpi);

}  // namespace pellow
