#pragma once
// Device-independent bitmaps: a BITMAPINFOHEADER, its palette and its
// pixel rows, as a .bmp file carries them after its file header and as
// icon and cursor images carry them.
#include <cstddef>
#include <span>

#include "platform/system/exception.h"
#include "surface.h"

class EDibError : public System::Exception {
public:
    using System::Exception::Exception;
};

struct DecodedDib {
    PixelSurface pixels;      // 0x00RRGGBB, top row first
    int bitsPerPixel = 0;     // as stored: 1, 4, 8, 24 or 32
};

// 1, 4, 8, 24 and 32 bits per pixel, uncompressed, bottom-up or top-down.
// heightOverride (icons, cursors: the header's height counts both masks)
// takes the rows to decode; 0 uses the header. Throws EDibError naming the fault.
DecodedDib DecodeDib(std::span<const unsigned char> dib, int heightOverride = 0);
// The bytes of a .bmp file, file header included.
DecodedDib DecodeBmpFile(std::span<const unsigned char> file);

// Icon (.ico) and cursor (.cur) files: a directory of images, each a DIB
// whose header height counts its colour rows and the 1-bit AND mask after
// them.
struct DecodedIcon {
    PixelSurface pixels;      // 0xAARRGGBB: alpha 0 where the screen shows through
    int bitsPerPixel = 0;
    int hotX = 0;             // cursors only
    int hotY = 0;
};
inline constexpr int ICON_FILE = 1;
inline constexpr int CURSOR_FILE = 2;
// Takes the entry whose width is preferredWidth, else the first one.
// Throws EDibError naming the fault.
DecodedIcon DecodeIconFile(std::span<const unsigned char> file, int fileType, int preferredWidth = 0);
