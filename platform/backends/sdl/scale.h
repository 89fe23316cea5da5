#pragma once
// The desktop's integer scale. Everything above the backend works in the
// program's own pixels; on the screen each of them is a scale x scale block.
#include <cstddef>
#include <cstdint>

#include "platform/windows/cursor.h"
#include "platform/windows/wintypes.h"
#include "platform/windows/surface.h"

// GDK_SCALE when it is a whole number from 1 to kMaxScale, otherwise Xft.dpi
// divided by 96 and rounded; 1 when neither says anything usable. Either
// text may be null.
inline constexpr int kMaxScale = 16;
int DesktopScale(const char* gdkScale, const char* xftDpi);
// Lowered until a client area of `largest` program pixels fits `screen`
// (physical pixels); at least 1.
int FittingScale(int scale, SIZE largest, SIZE screen);

// A physical coordinate in program pixels; left of or above the window stays negative.
int ToProgramPixels(int physical, int scale);

// Where a window's picture lands in its native window: each program pixel a
// scale x scale block, the picture's top-left corner at offset (physical).
struct Enlargement {
    int scale = 1;
    POINT offset;
    friend bool operator==(const Enlargement&, const Enlargement&) = default;
};
// Full screen: the largest whole factor at which `client` (program pixels)
// fits `monitor`, but at least the desktop's scale; the picture centred.
Enlargement FullScreenEnlargement(SIZE client, SIZE monitor, int desktopScale);
POINT ToProgramPixels(POINT physical, const Enlargement& enlargement);
// Whether a physical point lies on the picture of a client of that size.
bool OnPicture(POINT physical, const Enlargement& enlargement, SIZE client);
// How many pixels of a window's drawing surface go across one unit of its
// size (SDL gives a Wayland window more where the output has a scale): the
// whole factor that the surface is of the window both ways, else 1.
int PixelDensity(SIZE window, SIZE surface);
// The same enlargement in the surface's pixels.
Enlargement InSurfacePixels(const Enlargement& enlargement, int density);

// Writes r of source, each pixel a scale x scale block, to destination:
// rows of `pitch` pixels, starting where r's top-left corner lands.
void EnlargeRect(const PixelSurface& source, const RECT& r, int scale, std::uint32_t* destination,
                 std::ptrdiff_t pitch);
// The same cursor, each pixel a block, its hotspot where it lands.
CursorImage EnlargedCursor(const CursorImage& image, int scale);
