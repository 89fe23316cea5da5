#pragma once
// Sprite-and-mask pairs from one painting over transparent black.
#include <vector>

#include "tools/gen/pictures.h"

namespace Gen {

// Standard VGA order: the masks only ever use black (0) and white (15).
extern const std::vector<TEntry> MaskPalette;

// The silhouette is every pixel painted at least `threshold` opaque, grown
// by `grow` pixels; the growth is the sprite's black outline, so a click
// just beside the visible picture still hits. Outside the silhouette the
// sprite is black (palette entry 0 must be black) and the mask white.
TSpritePair MakePair(const TRaster& painting, const std::vector<TEntry>& palette, double threshold, int grow);

}  // namespace Gen
