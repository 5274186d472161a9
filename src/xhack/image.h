// Pictures as 32-bit pixels (0x00RRGGBB, rows from the top): the logos read
// from their BMP files, scaled to a sprite's size, and the desktop picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pellow {

struct Image {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t At(int32_t x, int32_t y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
  bool operator==(const Image&) const = default;
};

// A Windows BMP file held in memory: 24 bits per pixel, or 8 bits with a
// palette, uncompressed or RLE8, rows bottom-up or top-down. Empty for
// anything else or for a file cut short.
std::optional<Image> DecodeBmp(const uint8_t* data, size_t size);

// `from` stretched to width x height, each pixel taken from the source pixel
// its centre falls on. An empty size gives an empty image.
Image ScaleNearest(const Image& from, int32_t width, int32_t height);

}  // namespace pellow
