// The three logos, drawn by src/resources/make_images.py at build time and
// built into the program as the very BMP files Pellow.scr carries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "xhack/image.h"

namespace pellow {

struct EmbeddedFile {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// The BMP file of logo 101, 102 or 103; empty for any other number.
EmbeddedFile LogoFile(int32_t id);

// The decoded logo (empty when the number is not one of the three).
std::optional<Image> LoadLogo(int32_t id);

}  // namespace pellow
