/*
 * Fixes the edge behaviour of three number helpers. LeadingNumber reads whatever number begins a
 * text. WholeNumber accepts a text only when it is nothing but a number and blanks. RoundToInt32
 * turns a double into a 32-bit value. The tables pin down blanks inside digits, hex and octal
 * prefixes, exponent letters, halves and saturation.
 */
#include "store/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pellow {
namespace {

// One row: an input text and the double LeadingNumber must return for it.
struct LeadingCase {
  const char* text;
  double value;
};

// Blanks and tabs between digits are skipped, so " 1 2 3 " is 123, and 'D' works as an exponent
// like 'E'. An incomplete exponent such as "12e+" stops before the letter. A bad digit after "&o"
// or "&h" gives 0. "&hFFFFFFFF" reads as the signed 32-bit -1, not 4294967295.
TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
  // clang-format off
  const LeadingCase cases[] = {
      {"", 0},          {"abc", 0},        {"12abc", 12},       {"45", 45},
      {"-3", -3},       {"+7", 7},         {" 1 2 3 ", 123},    {"1\t0", 10},
      {"2.5", 2.5},     {".5", 0.5},       {"1.2.3", 1.2},      {"&h1F", 31},
      {"&H1f", 31},     {"&o17", 15},      {"&O8", 0},          {"&hZ", 0},
      {"&x12", 0},      {"1e3", 1000},     {"1D2", 100},        {"12e", 12},
      {"12e+", 12},     {"- 5", -5},       {"&hFFFFFFFF", -1},  {"&h7FFFFFFF", 2147483647},
      {"99999999999", 99999999999.0},      {"0", 0},            {"x12", 0},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// Nine hex digits go past 32 bits; the parsed value is one RoundToInt32 clamps to the maximum
// instead of a wrapped negative number.
TEST(LeadingNumber, TooManyHexDigitsSaturate) {
  EXPECT_EQ(RoundToInt32(LeadingNumber("&h1FFFFFFFF")), std::numeric_limits<int32_t>::max());
}

// An empty optional means the text is rejected. This happens with any leftover non-blank
// character, an inner blank as in "1 2", or a sign, point, prefix or exponent with no digits.
// LeadingNumber would still return a partial value in these cases.
TEST(WholeNumber, AcceptsOnlyANumberSurroundedByBlanks) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // clang-format off
  const Case cases[] = {
      {"1234", 1234},   {" 1234 ", 1234}, {"-5", -5},       {"&h10", 16},   {"1.5e2", 150},
      {"", {}},         {"   ", {}},      {"p 1234", {}},   {"12abc", {}},  {"1 2", {}},
      {":1234", {}},    {"-", {}},        {".", {}},        {"&h", {}},     {"1e", {}},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(RoundToInt32, HalvesGoToTheEvenNeighbour) {
  // clang-format off
  const std::pair<double, int32_t> cases[] = {
      {0.5, 0},  {1.5, 2},   {2.5, 2},   {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
      {0.49, 0}, {0.51, 1},  {2.4, 2},   {7, 7},     {0.25 + 1, 1},
  };
  // clang-format on
  for (auto [v, r] : cases) EXPECT_EQ(RoundToInt32(v), r) << v;
}

// Out-of-range values clamp to the nearer int32 limit, infinity included, and NaN maps to 0.
TEST(RoundToInt32, SaturatesInsteadOfOverflowing) {
  EXPECT_EQ(RoundToInt32(99999999999.0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToInt32(1e25), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToInt32(-1e25), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
  EXPECT_EQ(RoundToInt32(-2147483648.0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RoundToInt32(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToInt32(std::nan("")), 0);
}

}  // namespace
}  // namespace pellow
