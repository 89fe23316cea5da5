#pragma once
// The picture real-window tests paint and read back: red grows to the
// right and green downwards, so an offset, a flip or swapped channels
// show; blue is a checkerboard, so a shift by one pixel shows too.
#include <algorithm>
#include <cstdint>

inline std::uint32_t PatternPixel(int x, int y, int width, int height) {
    const auto red = static_cast<std::uint32_t>(x * 255 / std::max(1, width - 1));
    const auto green = static_cast<std::uint32_t>(y * 255 / std::max(1, height - 1));
    const std::uint32_t blue = (x + y) % 2 ? 0xFF : 0x00;
    return red << 16 | green << 8 | blue;
}
