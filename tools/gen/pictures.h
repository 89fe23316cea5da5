#pragma once
// The program's pictures, painted from shapes and reduced to their formats.
#include <vector>

#include "tools/gen/indexed.h"
#include "tools/gen/raster.h"

namespace Gen {

// A sprite over black and its mask: black inside the silhouette, white outside.
struct TSpritePair {
  TIndexed Sprite, Mask;
};

// An icon or cursor image: AND mask true where the screen shows through.
struct TIconImage {
  TIndexed Image;
  std::vector<bool> AndMask;
};

enum class TGlyph { Beenden, Start, Info, Ok };

TRaster Backdrop();             // 653x453, 24 bits
TSpritePair LiveHamster();      // 100x77, 4 bits
TSpritePair Grave();            // 100x70, 4 bits
TIndexed Portrait();            // 150x150, 4 bits
TIndexed ButtonGlyph(TGlyph g); // 32x16: normal and disabled image, 4 bits
TIconImage MainIcon();          // 32x32, 16 colours
TIconImage SightCursor();       // 32x32, 1 bit; hotspot below
constexpr int SightHotX = 16, SightHotY = 14;

}  // namespace Gen
