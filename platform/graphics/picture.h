#pragma once
#include <span>

#include "bitmap.h"

// What an image control shows; in our form descriptions its data is a .bmp file.
class TPicture {
public:
    // EInvalidGraphic when damaged.
    void LoadFromBytes(std::span<const unsigned char> file) { FBitmap.LoadFromBytes(file); }
    void Assign(const TPicture& other) { FBitmap.Assign(other.FBitmap); }

    TBitmap* Bitmap() { return &FBitmap; }
    int Width() const { return FBitmap.Width(); }
    int Height() const { return FBitmap.Height(); }
    bool Empty() const { return FBitmap.Empty(); }

private:
    TBitmap FBitmap;
};
