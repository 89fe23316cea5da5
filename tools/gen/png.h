#pragma once
// Uncompressed PNG: previews of the generated pictures, and the desktop icon.
#include <cstdint>
#include <vector>

#include "tools/gen/bytes.h"

namespace Gen {

struct TRgbImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgb;  // top row first, three bytes a pixel
};

// Four bytes a pixel, the last one the opacity.
struct TRgbaImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;  // top row first
};

TRgbImage Enlarge(const TRgbImage& image, int factor);
TByteVector Png(const TRgbImage& image);
TByteVector Png(const TRgbaImage& image);

}  // namespace Gen
