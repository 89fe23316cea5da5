#include "platform/graphics/color.h"

namespace {

// The classic grey scheme.
TColor SystemRGB(int index) {
    switch (index) {
    case 5: return clWhite;                           // window
    case 8: return clBlack;                           // window text
    case 13: return 0x800000;                         // highlight: navy
    case 14: return clWhite;                          // highlight text
    case 15: return 0xC0C0C0;                         // button face
    case 16: return 0x808080;                         // button shadow
    case 17: return 0x808080;                         // grey text
    case 18: return clBlack;                          // button text
    case 20: return clWhite;                          // button highlight
    case 21: return clBlack;                          // 3D dark shadow
    case 22: return 0xC0C0C0;                         // 3D light
    case 24: return 0xE1FFFF;                         // info background
    default: return clBlack;
    }
}

}  // namespace

TColor ColorToRGB(TColor color) {
    const auto bits = static_cast<std::uint32_t>(color);
    if (bits & 0x80000000u) return SystemRGB(static_cast<int>(bits & 0xFF));
    return color;
}

std::uint32_t ColorToPixel(TColor color) {
    const auto bgr = static_cast<std::uint32_t>(ColorToRGB(color));
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

TColor PixelToColor(std::uint32_t pixel) {
    return static_cast<TColor>(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
}
