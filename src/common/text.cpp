/*
 * Trims by locating the first and last non-blank, and gives decimal text through std::to_string.
 */
#include "common/text.h"

namespace pellow {

std::string TrimBlanks(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  // Empty or all blanks: an empty string.
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

std::string DecimalText(long long v) { return std::to_string(v); }

}  // namespace pellow
