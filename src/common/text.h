// Small text helpers shared by every subsystem (no Windows here).
#pragma once
#include <string>
#include <string_view>

namespace pellow {

// Text without the blanks at both ends; only the blank character counts.
std::string TrimBlanks(std::string_view text);

// Decimal text of a number: no blank, a "-" only before negative values.
std::string DecimalText(long long v);

}  // namespace pellow
