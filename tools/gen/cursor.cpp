// The gun sight. Each pixel is one of: screen (AND 1, XOR 0), white (0, 1),
// black (0, 0) or inverted screen (1, 1).
#include <cmath>
#include <cstdlib>

#include "tools/gen/pictures.h"

namespace Gen {

namespace {

bool InEllipse(int x, int y, double rx, double ry) {
  const double dx = (x - SightHotX) / rx, dy = (y - SightHotY) / ry;
  return dx * dx + dy * dy <= 1;
}

}  // namespace

TIconImage SightCursor() {
  TIconImage c{{32, 32, {{0, 0, 0}, {255, 255, 255}}, std::vector<std::uint8_t>(32 * 32, 0)},
               std::vector<bool>(32 * 32, true)};
  const auto set = [&](int x, int y, bool andBit, bool white) {
    c.AndMask[size_t(y) * 32 + x] = andBit;
    c.Image.At(x, y) = white;
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // A white band about two pixels wide between black rims: 24 wide, 27 high.
      if (InEllipse(x, y, 12, 13.5) && !InEllipse(x, y, 8.3, 9.8))
        set(x, y, false, InEllipse(x, y, 11, 12.5) && !InEllipse(x, y, 9.4, 10.9));
      if (y == SightHotY || x == SightHotX) set(x, y, false, true);
      const int dx = std::abs(x - SightHotX), dy = std::abs(y - SightHotY);
      if ((dy == 0 && dx <= 2) || (dx == 0 && dy <= 2)) set(x, y, true, true);
    }
  return c;
}

}  // namespace Gen
