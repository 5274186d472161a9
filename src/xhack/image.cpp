/*
 * Decodes BMP files held in memory into top-down 0x00RRGGBB images, and resizes images by nearest
 * neighbour. DecodeBmp checks the file and info headers, then takes one of three paths: 24-bit
 * uncompressed, 8-bit palette uncompressed, or 8-bit RLE8. Each path writes file rows into the
 * image through one row mapping that flips bottom-up files. ScaleNearest samples the source at
 * each target pixel's centre.
 */
#include "xhack/image.h"

#include <array>
#include <cstring>

namespace pellow {
namespace {

// BMP fields are little-endian, so the low byte comes first; U32 is built from two U16 reads.
uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
// Arguments come in file byte order (blue, green, red); for example, bytes 0x10, 0x20, 0x30 give
// 0x302010.
uint32_t Rgb(uint8_t b, uint8_t g, uint8_t r) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

}  // namespace

std::optional<Image> DecodeBmp(const uint8_t* data, size_t size) {
  // 54 bytes is the 14-byte file header plus the smallest info header accepted below (40 bytes).
  if (data == nullptr || size < 54 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  const uint32_t offset = U32(data + 10);
  const uint32_t header = U32(data + 14);
  // The whole info header must lie inside the file, because the palette starts right after it.
  if (header < 40 || 14 + size_t{header} > size) return std::nullopt;
  const int32_t width = static_cast<int32_t>(U32(data + 18));
  // A negative height in the header marks rows stored top-down.
  const int32_t rawHeight = static_cast<int32_t>(U32(data + 22));
  const uint32_t bpp = U16(data + 28);
  const uint32_t compression = U32(data + 30);
  uint32_t colours = U32(data + 46);
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  // The 65536 cap bounds width times height before the pixel vector is allocated, and the pixel
  // data must start inside the file.
  if (width <= 0 || height <= 0 || width > 65536 || height > 65536 || offset >= size) return std::nullopt;

  Image img{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), 0)};
  // Maps a file row to an image row. With height 4, file row 0 of a bottom-up file lands on image
  // row 3.
  auto row = [&](int32_t fileRow) { return topDown ? fileRow : height - 1 - fileRow; };

  if (bpp == 24 && compression == 0) {
    // Rows are padded to a multiple of 4 bytes: width 5 at 3 bytes a pixel is 15 bytes, padded to
    // 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (offset + stride * static_cast<size_t>(height) > size) return std::nullopt;
    for (int32_t r = 0; r < height; ++r) {
      const uint8_t* p = data + offset + stride * static_cast<size_t>(r);
      uint32_t* out = img.px.data() + static_cast<size_t>(row(r)) * static_cast<size_t>(width);
      for (int32_t x = 0; x < width; ++x) out[x] = Rgb(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
    }
    return img;
  }
  if (bpp != 8 || (compression != 0 && compression != 1)) return std::nullopt;

  // A colour count of zero, or one too large, means a full 256-entry palette.
  if (colours == 0 || colours > 256) colours = 256;
  const size_t paletteAt = 14 + size_t{header};
  if (paletteAt + 4 * size_t{colours} > size) return std::nullopt;
  std::array<uint32_t, 256> palette{};
  // Each entry is 4 bytes: blue, green, red, then one unused byte. Indices at or past colours stay
  // 0 (black).
  for (uint32_t i = 0; i < colours; ++i) {
    const uint8_t* q = data + paletteAt + 4 * i;
    palette[i] = Rgb(q[0], q[1], q[2]);
  }

  if (compression == 0) {
    // One byte a pixel: width 5 pads to 8 bytes a row.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    if (offset + stride * static_cast<size_t>(height) > size) return std::nullopt;
    for (int32_t r = 0; r < height; ++r) {
      const uint8_t* p = data + offset + stride * static_cast<size_t>(r);
      uint32_t* out = img.px.data() + static_cast<size_t>(row(r)) * static_cast<size_t>(width);
      for (int32_t x = 0; x < width; ++x) out[x] = palette[p[x]];
    }
    return img;
  }

  // RLE8, always bottom-up: runs of one index, escapes for the end of a line,
  // the end of the picture, a jump, and literal stretches padded to 16 bits.
  if (topDown) return std::nullopt;
  size_t at = offset;
  // The pen starts at x 0 on file row 0. put skips pixels outside the image but still advances x,
  // so a run that overhangs the row is clipped, not wrapped.
  int32_t x = 0, r = 0;
  auto put = [&](uint8_t index) {
    if (x < width && r < height) img.px[static_cast<size_t>(row(r)) * static_cast<size_t>(width) + x] = palette[index];
    ++x;
  };
  while (at + 1 < size) {
    // A nonzero count is a run of count copies of value; a zero count is an escape, and value
    // selects the escape.
    const uint8_t count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(value);
    } else if (value == 0) {
      x = 0;
      ++r;
    } else if (value == 1) {
      return img;
    } else if (value == 2) {
      // A jump adds its two bytes to x and to the file row.
      if (at + 1 >= size) return std::nullopt;
      x += data[at];
      r += data[at + 1];
      at += 2;
    } else {
      if (at + value > size) return std::nullopt;
      for (int i = 0; i < value; ++i) put(data[at + static_cast<size_t>(i)]);
      // An odd-length literal carries one pad byte, so 3 indices take 4 bytes.
      at += value + (value & 1u);
    }
  }
  return std::nullopt;  // no end of picture
}

Image ScaleNearest(const Image& from, int32_t width, int32_t height) {
  Image to;
  // Any empty size gives a 0x0 image with no pixels.
  if (width <= 0 || height <= 0 || from.width <= 0 || from.height <= 0) return to;
  to.width = width;
  to.height = height;
  to.px.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    // The target row y maps to floor((2y+1)*srcH/(2h)), so scaling 4 rows down to 2 takes source
    // rows 1 and 3. 64-bit arithmetic keeps the product from overflowing.
    const int32_t sy = static_cast<int32_t>((2 * int64_t{y} + 1) * from.height / (2 * int64_t{height}));
    for (int32_t x = 0; x < width; ++x) {
      const int32_t sx = static_cast<int32_t>((2 * int64_t{x} + 1) * from.width / (2 * int64_t{width}));
      to.px[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = from.At(sx, sy);
    }
  }
  return to;
}

}  // namespace pellow
