#include "store/numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>

namespace pellow {
namespace {

bool IsSkippedBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks the text one significant character at a time, skipping blanks.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) { Skip(); }
  bool AtEnd() const { return i_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
  void Next() {
    ++i_;
    Skip();
  }

 private:
  void Skip() {
    while (i_ < s_.size() && IsSkippedBlank(s_[i_])) ++i_;
  }
  std::string_view s_;
  size_t i_ = 0;
};

int DigitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  return d >= 0 && d < base ? d : -1;
}

struct Scan {
  double value = 0;
  bool any_digit = false;
};

// "&h1F" or "&o17" after the "&": the digits as a 32-bit pattern, so "&hFFFFFFFF"
// is -1 as a stored DWORD's hexadecimal text reads; longer numbers saturate.
Scan ScanRadix(Cursor& c, int base) {
  Scan r;
  uint64_t v = 0;
  bool too_big = false;
  for (int d; (d = DigitValue(c.Peek(), base)) >= 0; c.Next()) {
    r.any_digit = true;
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (v > 0xFFFFFFFFull) too_big = true;
  }
  if (too_big)
    r.value = std::numeric_limits<double>::infinity();
  else
    r.value = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
  return r;
}

// Sign, digits, fraction and exponent; collects the significant characters and
// lets strtod do the correctly rounded conversion.
Scan ScanDecimal(Cursor& c) {
  std::string digits;
  Scan r;
  if (c.Peek() == '+' || c.Peek() == '-') {
    digits += c.Peek();
    c.Next();
  }
  while (c.Peek() >= '0' && c.Peek() <= '9') {
    digits += c.Peek();
    r.any_digit = true;
    c.Next();
  }
  if (c.Peek() == '.') {
    digits += '.';
    c.Next();
    while (c.Peek() >= '0' && c.Peek() <= '9') {
      digits += c.Peek();
      r.any_digit = true;
      c.Next();
    }
  }
  if (r.any_digit && (c.Peek() == 'e' || c.Peek() == 'E' || c.Peek() == 'd' || c.Peek() == 'D')) {
    std::string exp = "e";
    Cursor save = c;
    c.Next();
    if (c.Peek() == '+' || c.Peek() == '-') {
      exp += c.Peek();
      c.Next();
    }
    bool exp_digit = false;
    while (c.Peek() >= '0' && c.Peek() <= '9') {
      exp += c.Peek();
      exp_digit = true;
      c.Next();
    }
    if (exp_digit)
      digits += exp;
    else
      c = save;  // "12e" reads as 12, the "e" is not part of the number
  }
  if (r.any_digit) r.value = std::strtod(digits.c_str(), nullptr);
  return r;
}

Scan ScanNumber(Cursor& c) {
  if (c.Peek() == '&') {
    Cursor save = c;
    c.Next();
    char p = c.Peek();
    if (p == 'h' || p == 'H') {
      c.Next();
      return ScanRadix(c, 16);
    }
    if (p == 'o' || p == 'O') {
      c.Next();
      return ScanRadix(c, 8);
    }
    c = save;
    return {};
  }
  return ScanDecimal(c);
}

}  // namespace

double LeadingNumber(std::string_view text) {
  Cursor c(text);
  Scan r = ScanNumber(c);
  return r.any_digit ? r.value : 0.0;
}

std::optional<double> WholeNumber(std::string_view text) {
  // Only blanks around the number; inside, a decimal number has none.
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::nullopt;
  size_t e = text.find_last_not_of(' ');
  std::string_view core = text.substr(b, e - b + 1);
  for (char ch : core)
    if (IsSkippedBlank(ch)) return std::nullopt;
  Cursor c(core);
  Scan r = ScanNumber(c);
  if (!r.any_digit || !c.AtEnd()) return std::nullopt;
  return r.value;
}

}  // namespace pellow
