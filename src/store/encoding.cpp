#include "store/encoding.h"

#include "common/text.h"

namespace pellow {
namespace {

// The key for a text of the given length: the code table unless a key is
// given, trimmed, then lengthened with the digit filler as often as needed.
std::string PrepareKey(std::optional<std::string_view> key, size_t length) {
  std::string k = TrimBlanks(key && !key->empty() ? *key : std::string_view(kPasswordCodeTable));
  if (k.empty()) k = kPasswordCodeTable;
  while (k.size() < length) k += kPasswordDigitFiller;
  return k;
}

int Code(char c) { return static_cast<unsigned char>(c); }

}  // namespace

std::string EncodePassword(std::string_view plain, std::optional<std::string_view> key) {
  std::string text(plain);
  std::string k = PrepareKey(key, text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int c = Code(text[i]) + Code(k[i]);
    if (c > 255) c -= 255;
    text[i] = static_cast<char>(c);
  }
  return text;
}

std::string DecodePassword(std::string_view stored, std::optional<std::string_view> key) {
  if (stored == " ") return {};
  std::string text(stored);
  std::string k = PrepareKey(key, text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int c = Code(text[i]) - Code(k[i]);
    if (c <= 0) c += 255;
    text[i] = static_cast<char>(c);
  }
  return text;
}

}  // namespace pellow
