#pragma once
// Uncompressed PNG, only for looking at the generated pictures.
#include <cstdint>
#include <vector>

#include "tools/gen/bytes.h"

namespace Gen {

struct TRgbImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgb;  // top row first, three bytes a pixel
};

TRgbImage Enlarge(const TRgbImage& image, int factor);
TByteVector Png(const TRgbImage& image);

}  // namespace Gen
