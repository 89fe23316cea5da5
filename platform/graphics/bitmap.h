#pragma once
// Compatibility: pixels are always held as 32 bits; PixelFormat tells the
// format the picture was loaded from. A bitmap has no owner.
#include <span>

#include "platform/system/ansistring.h"
#include "platform/windows/devicecontext.h"
#include "platform/windows/wintypes.h"
#include "canvas.h"
#include "color.h"

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // An RT_BITMAP resource; EOSError when there is none, EInvalidGraphic when damaged.
    void LoadFromResourceName(HINSTANCE module, const System::AnsiString& name);
    // The bytes of a .bmp file; EInvalidGraphic when damaged.
    void LoadFromBytes(std::span<const unsigned char> file);
    void Assign(const TBitmap& other);

    int Width() const { return FSurface.width; }
    int Height() const { return FSurface.height; }
    // Keeps the pixels that stay inside; new ones are white. The format becomes the screen's.
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void SetSize(int width, int height);
    bool Empty() const { return Width() == 0 || Height() == 0; }
    TPixelFormat PixelFormat() const { return FPixelFormat; }

    TCanvas* Canvas() { return &FCanvas; }
    PixelSurface& Surface() { return FSurface; }
    const PixelSurface& Surface() const { return FSurface; }

    // Button glyphs: the bottom-left pixel names the colour left out when drawn.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent) { FTransparent = transparent; }
    TColor TransparentColor() const;

private:
    void Adopt(PixelSurface pixels, int bitsPerPixel);

    PixelSurface FSurface;
    DeviceContext FContext;
    TCanvas FCanvas;
    TPixelFormat FPixelFormat = pfDevice;
    bool FTransparent = false;
};
