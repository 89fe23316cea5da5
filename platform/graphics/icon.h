#pragma once
#include <span>

#include "platform/windows/surface.h"

// An icon image with its mask as alpha (0xAARRGGBB), as SetWindowIcon takes it.
class TIcon {
public:
    // The bytes of an .ico file; the 32x32 image if there is one. EInvalidGraphic when damaged.
    void LoadFromBytes(std::span<const unsigned char> file);
    void Assign(const TIcon& other) { FImage = other.FImage; }

    int Width() const { return FImage.width; }
    int Height() const { return FImage.height; }
    bool Empty() const { return FImage.pixels.empty(); }
    const PixelSurface& Image() const { return FImage; }

private:
    PixelSurface FImage;
};
