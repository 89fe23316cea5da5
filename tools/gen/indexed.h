#pragma once
// Palette pictures and their reduction from a smooth painting.
#include <array>
#include <cstdint>
#include <vector>

#include "tools/gen/raster.h"

namespace Gen {

using TEntry = std::array<std::uint8_t, 3>;

struct TIndexed {
  int Width = 0, Height = 0;
  std::vector<TEntry> Palette;
  std::vector<std::uint8_t> Pixels;  // top row first
  std::uint8_t& At(int x, int y) { return Pixels[size_t(y) * Width + x]; }
  std::uint8_t At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
};

// Ordered dithering between the two palette entries that best mix to each
// pixel; mixing far-apart entries is penalised so flat areas stay calm.
TIndexed Quantize(const TRaster& picture, const std::vector<TEntry>& palette);

// The pixels whose painted coverage reaches the threshold, grown by
// `grow` pixels in all eight directions.
std::vector<bool> Silhouette(const TRaster& picture, double threshold, int grow);

}  // namespace Gen
