#include "tools/gen/sprite.h"

namespace Gen {

// Standard VGA order: the masks only ever use black (0) and white (15).
const std::vector<TEntry> MaskPalette = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

TSpritePair MakePair(const TRaster& painting, const std::vector<TEntry>& palette, double threshold, int grow) {
  const std::vector<bool> core = Silhouette(painting, threshold, 0), inside = Silhouette(painting, threshold, grow);
  TSpritePair pair{Quantize(painting, palette), TIndexed{painting.Width(), painting.Height(), MaskPalette,
                                                          std::vector<std::uint8_t>(size_t(painting.Width()) * painting.Height(), 15)}};
  for (int y = 0; y < painting.Height(); ++y)
    for (int x = 0; x < painting.Width(); ++x) {
      const size_t i = size_t(y) * painting.Width() + x;
      if (inside[i]) pair.Mask.At(x, y) = 0;
      if (!core[i]) pair.Sprite.At(x, y) = 0;
    }
  return pair;
}

}  // namespace Gen
