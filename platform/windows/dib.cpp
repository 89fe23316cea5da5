// Compatibility: only uncompressed images (BI_RGB) are decoded; run-length
// and bit-field images are refused with EDibError rather than guessed at.
#include "platform/windows/dib.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t IconDirSize = 6;
constexpr std::size_t IconEntrySize = 16;
// Keeps a damaged header from asking for gigabytes.
constexpr std::int64_t MaxSide = 32768;
constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;

[[noreturn]] void Fail(const std::string& what) { throw EDibError(what); }

std::uint32_t U16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const unsigned char> b, std::size_t at) {
    return U16(b, at) | (U16(b, at + 2) << 16);
}
std::int32_t S32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

struct Header {
    std::size_t headerSize = 0;
    int width = 0;
    int storedHeight = 0;     // as the header counts it
    bool topDown = false;
    int bitsPerPixel = 0;
    std::size_t paletteCount = 0;
    std::size_t stride = 0;   // bytes per row, padded to 4
};

Header ReadHeader(std::span<const unsigned char> dib) {
    if (dib.size() < 4) Fail("bitmap header is truncated");
    Header h;
    h.headerSize = U32(dib, 0);
    if (h.headerSize < InfoHeaderSize) Fail("bitmap header size " + std::to_string(h.headerSize) + " is not supported");
    if (h.headerSize > dib.size()) Fail("bitmap header is truncated");
    const std::int64_t width = S32(dib, 4);
    std::int64_t height = S32(dib, 8);
    h.bitsPerPixel = static_cast<int>(U16(dib, 14));
    const std::uint32_t compression = U32(dib, 16);
    const std::uint32_t colorsUsed = U32(dib, 32);

    if (width <= 0 || height == 0) Fail("bitmap has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    h.topDown = height < 0;
    if (h.topDown) height = -height;
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels)
        Fail("bitmap of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is too large");
    h.width = static_cast<int>(width);
    h.storedHeight = static_cast<int>(height);

    switch (h.bitsPerPixel) {
    case 1: case 4: case 8: case 24: case 32: break;
    default: Fail(std::to_string(h.bitsPerPixel) + " bits per pixel are not supported");
    }
    if (compression != 0) Fail("bitmap compression " + std::to_string(compression) + " is not supported");

    if (h.bitsPerPixel <= 8) {
        const std::size_t most = std::size_t{1} << h.bitsPerPixel;
        h.paletteCount = colorsUsed == 0 ? most : colorsUsed;
        if (h.paletteCount > most)
            Fail("palette of " + std::to_string(colorsUsed) + " colours is too large for " + std::to_string(h.bitsPerPixel) + " bits per pixel");
    } else {
        // An optional palette for display on palette devices; skipped.
        h.paletteCount = colorsUsed;
        if (h.paletteCount > 256) Fail("palette of " + std::to_string(colorsUsed) + " colours is too large");
    }
    if (h.paletteCount * 4 > dib.size() - h.headerSize) Fail("bitmap palette is truncated");
    h.stride = ((static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.bitsPerPixel) + 31) / 32) * 4;
    return h;
}

std::size_t PaletteEnd(const Header& h) { return h.headerSize + h.paletteCount * 4; }

// The last row may lack its padding; some writers leave it off.
void RequireRows(std::span<const unsigned char> data, std::size_t offset, std::size_t stride, std::size_t usedBytes, int rows) {
    const std::size_t needed = stride * static_cast<std::size_t>(rows - 1) + usedBytes;
    if (offset > data.size() || data.size() - offset < needed)
        Fail("pixel data is truncated: " + std::to_string(needed) + " bytes needed, " +
             std::to_string(offset > data.size() ? 0 : data.size() - offset) + " present");
}

// Decodes rows into 0xAARRGGBB words, keeping a 32-bit image's top byte.
PixelSurface DecodeRows(std::span<const unsigned char> dib, const Header& h, std::size_t pixelOffset, int rows) {
    const std::size_t usedBytes = (static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.bitsPerPixel) + 7) / 8;
    RequireRows(dib, pixelOffset, h.stride, usedBytes, rows);

    std::uint32_t palette[256] = {};
    for (std::size_t i = 0; i < h.paletteCount && h.bitsPerPixel <= 8; ++i) {
        const std::size_t at = h.headerSize + i * 4;
        palette[i] = (static_cast<std::uint32_t>(dib[at + 2]) << 16) | (static_cast<std::uint32_t>(dib[at + 1]) << 8) | dib[at];
    }

    PixelSurface out;
    out.Resize(h.width, rows);
    for (int r = 0; r < rows; ++r) {
        const unsigned char* src = dib.data() + pixelOffset + static_cast<std::size_t>(r) * h.stride;
        std::uint32_t* dst = out.Row(h.topDown ? r : rows - 1 - r);
        for (int x = 0; x < h.width; ++x) {
            switch (h.bitsPerPixel) {
            case 24:
                dst[x] = (static_cast<std::uint32_t>(src[x * 3 + 2]) << 16) | (static_cast<std::uint32_t>(src[x * 3 + 1]) << 8) | src[x * 3];
                break;
            case 32:
                dst[x] = (static_cast<std::uint32_t>(src[x * 4 + 3]) << 24) | (static_cast<std::uint32_t>(src[x * 4 + 2]) << 16) |
                         (static_cast<std::uint32_t>(src[x * 4 + 1]) << 8) | src[x * 4];
                break;
            default: {
                const int bpp = h.bitsPerPixel;
                const int bit = x * bpp;
                const unsigned index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index >= h.paletteCount)
                    Fail("palette index " + std::to_string(index) + " is out of range (" + std::to_string(h.paletteCount) + " colours)");
                dst[x] = palette[index];
            }
            }
        }
    }
    return out;
}

DecodedDib Finish(PixelSurface pixels, int bitsPerPixel) {
    if (bitsPerPixel == 32)
        for (auto& p : pixels.pixels) p &= 0x00FFFFFF;
    return DecodedDib{std::move(pixels), bitsPerPixel};
}

DecodedIcon DecodeIconImage(std::span<const unsigned char> dib) {
    const Header h = ReadHeader(dib);
    if (h.storedHeight % 2 != 0) Fail("icon image height " + std::to_string(h.storedHeight) + " does not count two masks");
    if (h.topDown) Fail("icon image is stored top-down");
    const int rows = h.storedHeight / 2;
    PixelSurface pixels = DecodeRows(dib, h, PaletteEnd(h), rows);

    bool hasAlpha = false;
    if (h.bitsPerPixel == 32)
        for (auto p : pixels.pixels) hasAlpha = hasAlpha || (p >> 24) != 0;

    const std::size_t maskOffset = PaletteEnd(h) + h.stride * static_cast<std::size_t>(rows);
    const std::size_t maskStride = ((static_cast<std::size_t>(h.width) + 31) / 32) * 4;
    // Some 32-bit icons carry no mask at all: their alpha says everything.
    const bool hasMask = !hasAlpha || maskOffset + maskStride * static_cast<std::size_t>(rows) <= dib.size();
    if (hasMask) RequireRows(dib, maskOffset, maskStride, (static_cast<std::size_t>(h.width) + 7) / 8, rows);

    for (int r = 0; r < rows; ++r) {
        std::uint32_t* dst = pixels.Row(rows - 1 - r);
        // Without a mask its offset may lie past the image: no pointer is made to it.
        const unsigned char* mask = hasMask ? dib.data() + maskOffset + static_cast<std::size_t>(r) * maskStride : nullptr;
        for (int x = 0; x < h.width; ++x) {
            const bool through = mask && ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
            const std::uint32_t alpha = through ? 0 : hasAlpha ? dst[x] >> 24 : 0xFF;
            dst[x] = (alpha << 24) | (dst[x] & 0x00FFFFFF);
        }
    }
    return DecodedIcon{std::move(pixels), h.bitsPerPixel, 0, 0};
}

}  // namespace

DecodedDib DecodeDib(std::span<const unsigned char> dib, int heightOverride) {
    const Header h = ReadHeader(dib);
    if (heightOverride < 0 || heightOverride > h.storedHeight)
        Fail("requested " + std::to_string(heightOverride) + " rows of a bitmap " + std::to_string(h.storedHeight) + " high");
    const int rows = heightOverride == 0 ? h.storedHeight : heightOverride;
    return Finish(DecodeRows(dib, h, PaletteEnd(h), rows), h.bitsPerPixel);
}

DecodedDib DecodeBmpFile(std::span<const unsigned char> file) {
    if (file.size() < FileHeaderSize) Fail("file is too short for a bitmap file header");
    if (file[0] != 'B' || file[1] != 'M') Fail("file does not start with the bitmap signature \"BM\"");
    const std::size_t pixelOffset = U32(file, 10);
    const auto dib = file.subspan(FileHeaderSize);
    const Header h = ReadHeader(dib);
    if (pixelOffset < FileHeaderSize + PaletteEnd(h))
        Fail("pixel data offset " + std::to_string(pixelOffset) + " points into the headers");
    return Finish(DecodeRows(dib, h, pixelOffset - FileHeaderSize, h.storedHeight), h.bitsPerPixel);
}

DecodedIcon DecodeIconFile(std::span<const unsigned char> file, int fileType, int preferredWidth) {
    if (file.size() < IconDirSize) Fail("file is too short for an icon directory");
    if (U16(file, 0) != 0 || static_cast<int>(U16(file, 2)) != fileType)
        Fail(fileType == CURSOR_FILE ? "file is not a cursor file" : "file is not an icon file");
    const std::size_t count = U16(file, 4);
    if (count == 0) Fail("icon directory holds no image");
    if (file.size() < IconDirSize + count * IconEntrySize) Fail("icon directory is truncated");

    std::size_t chosen = IconDirSize;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = IconDirSize + i * IconEntrySize;
        const int width = file[at] == 0 ? 256 : file[at];
        if (width == preferredWidth) { chosen = at; break; }
    }
    const std::size_t size = U32(file, chosen + 8);
    const std::size_t offset = U32(file, chosen + 12);
    if (offset > file.size() || size > file.size() - offset) Fail("icon image lies outside the file");

    DecodedIcon icon = DecodeIconImage(file.subspan(offset, size));
    if (fileType == CURSOR_FILE) {
        icon.hotX = static_cast<int>(U16(file, chosen + 4));
        icon.hotY = static_cast<int>(U16(file, chosen + 6));
        if (icon.hotX >= icon.pixels.width || icon.hotY >= icon.pixels.height)
            Fail("cursor hotspot (" + std::to_string(icon.hotX) + ", " + std::to_string(icon.hotY) + ") lies outside the image");
    }
    return icon;
}
