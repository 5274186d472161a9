// Reading numbers out of text the way the stored settings and the command line
// have always been read: a leading number, blanks inside ignored, "&h"/"&o"
// prefixes, and rounding to the nearest 32-bit integer with ties to even.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/rounding.h"

namespace pellow {

// The number at the start of the text; blanks, tabs and line feeds anywhere in
// it are skipped, "." is the decimal point, an exponent (e or d) is allowed,
// "&h" and "&o" start hexadecimal and octal numbers. 0 when the text does not
// start with a number: "12abc" gives 12, "abc" gives 0.
double LeadingNumber(std::string_view text);

// The value of the whole text when it is a number surrounded by blanks at most
// (decimal with optional sign, fraction and exponent, or "&h"/"&o"); nothing
// otherwise.
std::optional<double> WholeNumber(std::string_view text);

}  // namespace pellow
