#pragma once
// Assembles .bmp and DIB images byte by byte for the decoder tests.
#include <cstdint>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A BITMAPINFOHEADER, its palette (0x00RRGGBB entries) and the given row bytes.
inline Bytes Dib(int width, int height, int bpp, const std::vector<std::uint32_t>& palette, const Bytes& rows) {
    Bytes b(40 + palette.size() * 4);
    Put32(b, 0, 40);
    Put32(b, 4, static_cast<std::uint32_t>(width));
    Put32(b, 8, static_cast<std::uint32_t>(height));
    Put16(b, 12, 1);
    Put16(b, 14, static_cast<std::uint32_t>(bpp));
    Put32(b, 32, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) Put32(b, 40 + i * 4, palette[i]);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// The DIB behind a 14-byte file header.
inline Bytes BmpFile(const Bytes& dib) {
    Bytes b(14);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(14 + dib.size()));
    const std::uint32_t paletteEnd = 14 + (dib[0] | (dib[1] << 8)) + 4 * (dib[32] | (dib[33] << 8));
    Put32(b, 10, paletteEnd);
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}
