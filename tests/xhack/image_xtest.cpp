// Reading the logos' BMP files and stretching pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "xhack/image.h"
#include "xhack/logos.h"

namespace pellow {
namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A BMP file: headers, an optional palette, then `data`.
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint32_t bpp, uint32_t compression, const std::vector<uint32_t>& palette,
                         const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b(54 + 4 * palette.size(), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, static_cast<uint32_t>(b.size()));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(w));
  Put32(b, 22, static_cast<uint32_t>(h));
  Put16(b, 26, 1);
  Put16(b, 28, bpp);
  Put32(b, 30, compression);
  Put32(b, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + 4 * i, palette[i]);
  b.insert(b.end(), data.begin(), data.end());
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

TEST(DecodeBmp, TwentyFourBitsBottomUpWithPaddedRows) {
  // 3 x 2: each row 9 bytes padded to 12; the last row of the file is the top.
  const std::vector<uint8_t> data = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,   // bottom row, BGR
                                     10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0};  // top row
  const auto img = DecodeBmp(Bmp(3, 2, 24, 0, {}, data).data(), 54 + data.size());
  ASSERT_TRUE(img);
  EXPECT_EQ(*img, (Image{3, 2, {0x1E140A, 0x3C3228, 0x5A5046, 0x030201, 0x060504, 0x090807}}));
}

TEST(DecodeBmp, EightBitsTopDownAndRunLengthEncoded) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // Top-down (negative height), rows of 5 padded to 8.
  auto topDown = Bmp(5, 2, 8, 0, palette, {1, 2, 3, 0, 1, 0, 0, 0, 3, 3, 3, 3, 2, 0, 0, 0});
  Put32(topDown, 22, static_cast<uint32_t>(-2));
  const auto a = DecodeBmp(topDown.data(), topDown.size());
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, (Image{5,
                       2,
                       {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFF0000,  //
                        0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x00FF00}}));

  // RLE8, bottom-up: a run, a literal of odd length (padded), end of line; a
  // jump of two pixels, a run; end of picture.
  const auto rle = Bmp(5, 2, 8, 1, palette, {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 3, 3, 0, 1});
  const auto b = DecodeBmp(rle.data(), rle.size());
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, (Image{5,
                       2,
                       {0, 0, 0x0000FF, 0x0000FF, 0x0000FF,  // top row: after the jump
                        0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FF00}}));
}

TEST(DecodeBmp, RefusesWhatItCannotRead) {
  const std::vector<uint8_t> data(12, 0);
  auto cut = Bmp(3, 2, 24, 0, {}, data);
  EXPECT_FALSE(DecodeBmp(cut.data(), cut.size() - 1));
  auto bpp16 = Bmp(3, 2, 16, 0, {}, data);
  EXPECT_FALSE(DecodeBmp(bpp16.data(), bpp16.size()));
  auto notBmp = cut;
  notBmp[0] = 'X';
  EXPECT_FALSE(DecodeBmp(notBmp.data(), notBmp.size()));
  const auto noEnd = Bmp(2, 1, 8, 1, {0, 0xFFFFFF}, {2, 1, 0, 0});
  EXPECT_FALSE(DecodeBmp(noEnd.data(), noEnd.size()));
}

TEST(Logos, TheThreeLogosHaveTheirSizesAndBlackAroundTheShape) {
  struct Case {
    int32_t id, w, h;
  };
  for (const Case c : {Case{101, 35, 35}, Case{102, 48, 39}, Case{103, 38, 38}}) {
    const auto logo = LoadLogo(c.id);
    ASSERT_TRUE(logo) << c.id;
    EXPECT_EQ(logo->width, c.w);
    EXPECT_EQ(logo->height, c.h);
    EXPECT_EQ(logo->At(0, 0), 0u) << c.id;  // transparent corner
    EXPECT_NE(logo->At(c.w / 2, c.h / 2), 0u) << c.id;
  }
  EXPECT_FALSE(LoadLogo(104));
}

TEST(ScaleNearest, EachPixelComesFromTheSourcePixelUnderItsCentre) {
  const Image from{2, 2, {1, 2, 3, 4}};
  EXPECT_EQ(ScaleNearest(from, 2, 2), from);
  EXPECT_EQ(ScaleNearest(from, 4, 2), (Image{4, 2, {1, 1, 2, 2, 3, 3, 4, 4}}));
  EXPECT_EQ(ScaleNearest(from, 1, 1), (Image{1, 1, {4}}));
  const Image row{5, 1, {1, 2, 3, 4, 5}};
  EXPECT_EQ(ScaleNearest(row, 2, 1), (Image{2, 1, {2, 4}}));
  EXPECT_TRUE(ScaleNearest(from, 0, 3).px.empty());
}

}  // namespace
}  // namespace pellow
