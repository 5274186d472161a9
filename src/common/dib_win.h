// 32-bit device-independent bitmaps, the format pixels are read and composed in.
#pragma once
#include <windows.h>

#include <cstdint>

namespace pellow {

// Describes a top-down 32-bit DIB of width x height: rows from the top, each
// pixel 0x00RRGGBB in one uint32_t.
inline BITMAPINFO Dib32Info(int32_t width, int32_t height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

}  // namespace pellow
