#pragma once
// Writers for device-independent bitmaps, bitmap files, icons and cursors.
#include <vector>

#include "tools/gen/bytes.h"
#include "tools/gen/indexed.h"
#include "tools/gen/raster.h"

namespace Gen {

// A 24-bit bitmap file, bottom row first, no palette.
TByteVector Bmp24(const TRaster& picture);
// A 4-bit (16-entry palette) or 1-bit (2-entry) bitmap file.
TByteVector BmpIndexed(const TIndexed& picture);

// One-image .ico (cursor false) or .cur file. `andMask` is true where the
// screen shows through (or, where the image is white, is inverted).
TByteVector IconFile(const TIndexed& image, const std::vector<bool>& andMask, bool cursor, int hotX = 0,
                     int hotY = 0);

}  // namespace Gen
