#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/graphicerror.h"
#include "platform/system/exception.h"
#include "platform/windows/dib.h"
#include "platform/windows/resources.h"

namespace {

TPixelFormat FormatOf(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    default: return pf32bit;
    }
}

}  // namespace

TBitmap::TBitmap() : FCanvas(&FContext) { FContext.surface = &FSurface; }

void TBitmap::Adopt(PixelSurface pixels, int bitsPerPixel) {
    FSurface = std::move(pixels);
    FPixelFormat = FormatOf(bitsPerPixel);
    FContext.clip = Region(RECT{0, 0, FSurface.width, FSurface.height});
}

void TBitmap::LoadFromResourceName(HINSTANCE module, const System::AnsiString& name) {
    const ResourceData resource = FindModuleResource(module, RT_BITMAP, name.c_str());
    if (!resource.found) throw System::EOSError("Bitmap resource \"" + name + "\" not found");
    try {
        DecodedDib dib = DecodeDib(resource.bytes);
        Adopt(std::move(dib.pixels), dib.bitsPerPixel);
    } catch (const EDibError& e) {
        throw EInvalidGraphic("Bitmap resource \"" + name + "\": " + e.Message());
    }
}

void TBitmap::LoadFromBytes(std::span<const unsigned char> file) {
    try {
        DecodedDib dib = DecodeBmpFile(file);
        Adopt(std::move(dib.pixels), dib.bitsPerPixel);
    } catch (const EDibError& e) {
        throw EInvalidGraphic("Bitmap image is not valid: " + e.Message());
    }
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other == this) return;
    PixelSurface copy = other.FSurface;
    Adopt(std::move(copy), 32);
    FPixelFormat = other.FPixelFormat;
    FTransparent = other.FTransparent;
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height() && FPixelFormat == pf32bit) return;
    PixelSurface resized;
    resized.Resize(width, height, 0x00FFFFFF);
    for (int y = 0; y < std::min(height, Height()); ++y)
        std::copy_n(FSurface.Row(y), std::min(width, Width()), resized.Row(y));
    Adopt(std::move(resized), 32);
}

TColor TBitmap::TransparentColor() const {
    if (Empty()) return clBlack;
    return PixelToColor(FSurface.Row(Height() - 1)[0]);
}
