#include "store/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace pellow {
namespace {

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

TEST(PasswordEncoding, KnownVectors) {
  struct Case {
    std::string plain, stored, decoded;
  };
  // clang-format off
  const Case cases[] = {
      {"", "", ""},
      // 'a' (97) + 'Q' (81) = 178, 'b' + 'W' = 185, 'c' + 'M' = 176
      {"abc", Bytes({178, 185, 176}), "abc"},
      // 255 + 'Q' = 336 - 255 = 81: wraps at 255, not 256
      {Bytes({255}), Bytes({81}), Bytes({255})},
      {Bytes({1}), Bytes({82}), Bytes({1})},
      // 175 + 'Q' = 256 → 1: a control character, stored as it is
      {Bytes({175}), Bytes({1}), Bytes({175})},
      // the 12th character meets the digit filler: '3' = 51, then '0'
      {"AAAAAAAAAAAAA",
       Bytes({65 + 'Q', 65 + 'W', 65 + 'M', 65 + 'H', 65 + 'T', 65 + 'X', 65 + 'N', 65 + 'D', 65 + 'V', 65 + 'L',
              65 + 'P', 65 + '3', 65 + '0'}),
       "AAAAAAAAAAAAA"},
      // blanks at the ends of the password are kept: it reads back as typed
      {"  ab ", Bytes({' ' + 'Q', ' ' + 'W', 'a' + 'M', 'b' + 'H', ' ' + 'T'}), "  ab "},
      {" ", Bytes({' ' + 'Q'}), " "},
      // a stored text of older versions (the password trimmed) decodes as before
      {"ab", Bytes({'a' + 'Q', 'b' + 'W'}), "ab"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(EncodePassword(c.plain), c.stored) << c.plain;
    EXPECT_EQ(DecodePassword(c.stored), c.decoded) << c.plain;
  }
}

TEST(PasswordEncoding, FillerRepeatsForLongPasswords) {
  std::string plain(40, 'z');
  std::string key =
      std::string(kPasswordCodeTable) + kPasswordDigitFiller + kPasswordDigitFiller + kPasswordDigitFiller;
  std::string stored = EncodePassword(plain);
  ASSERT_EQ(stored.size(), 40u);
  for (size_t i = 0; i < 40; ++i) {
    int c = 'z' + static_cast<unsigned char>(key[i]);
    if (c > 255) c -= 255;
    EXPECT_EQ(static_cast<unsigned char>(stored[i]), c) << i;
  }
  EXPECT_EQ(DecodePassword(stored), plain);
}

TEST(PasswordEncoding, EveryCodeSurvivesAtEveryPosition) {
  // Each code 1-255, the blank included, at each of 25 positions.
  for (int code = 1; code <= 255; ++code) {
    for (size_t pos = 0; pos < 25; ++pos) {
      std::string plain(25, 'x');
      plain[pos] = static_cast<char>(code);
      std::string stored = EncodePassword(plain);
      ASSERT_EQ(DecodePassword(stored), plain) << "code " << code << " at " << pos;
    }
  }
}

TEST(PasswordEncoding, ScrambledTextWithBlankAtItsEndsStillDecodes) {
  // 206 + 'Q' - 255 = 32 and 200 + 'W' - 255 = 32: both ends scramble to a blank.
  const std::string plain = Bytes({206, 200});
  const std::string stored = EncodePassword(plain);
  ASSERT_EQ(stored, "  ");
  EXPECT_EQ(DecodePassword(stored), plain);
}

TEST(PasswordEncoding, SingleBlankMeansEmpty) {
  EXPECT_EQ(DecodePassword(" "), "");
  EXPECT_EQ(DecodePassword(""), "");
}

TEST(PasswordEncoding, GivenKeyIsTrimmedAndExtended) {
  EXPECT_EQ(EncodePassword("ab", std::string_view(" AB ")), Bytes({'a' + 'A', 'b' + 'B'}));
  EXPECT_EQ(EncodePassword("abc", std::string_view("A")), Bytes({'a' + 'A', 'b' + '3', 'c' + '0'}));
  EXPECT_EQ(EncodePassword("a", std::string_view("")), Bytes({'a' + 'Q'}));
  EXPECT_EQ(DecodePassword(Bytes({'a' + 'A', 'b' + '3', 'c' + '0'}), std::string_view("A")), "abc");
}

}  // namespace
}  // namespace pellow
