#include "platform/backends/sdl/scale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The whole text as a number, or NaN.
double Number(const char* text) {
    if (!text || !*text) return NAN;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (*end == ' ' || *end == '\t') ++end;
    return errno == 0 && *end == '\0' ? value : NAN;
}

bool Usable(double scale) { return scale >= 1 && scale <= kMaxScale; }

}  // namespace

int DesktopScale(const char* gdkScale, const char* xftDpi) {
    // GTK takes only whole factors here; a fraction is not what it means.
    const double given = Number(gdkScale);
    if (Usable(given) && given == std::floor(given)) return static_cast<int>(given);
    const double fromDpi = std::round(Number(xftDpi) / 96);
    return Usable(fromDpi) ? static_cast<int>(fromDpi) : 1;
}

int FittingScale(int scale, SIZE largest, SIZE screen) {
    while (scale > 1 && (largest.cx * scale > screen.cx || largest.cy * scale > screen.cy)) --scale;
    return std::max(scale, 1);
}

int ToProgramPixels(int physical, int scale) {
    const int quotient = physical / scale;
    return physical % scale < 0 ? quotient - 1 : quotient;
}

Enlargement FullScreenEnlargement(SIZE client, SIZE monitor, int desktopScale) {
    const int across = client.cx > 0 ? monitor.cx / client.cx : 1;
    const int down = client.cy > 0 ? monitor.cy / client.cy : 1;
    const int scale = std::max({desktopScale, std::min(across, down), 1});
    // A picture larger than the monitor keeps its middle on it.
    return Enlargement{scale, POINT{(monitor.cx - client.cx * scale) / 2, (monitor.cy - client.cy * scale) / 2}};
}

POINT ToProgramPixels(POINT physical, const Enlargement& enlargement) {
    return POINT{ToProgramPixels(physical.x - enlargement.offset.x, enlargement.scale),
                 ToProgramPixels(physical.y - enlargement.offset.y, enlargement.scale)};
}

bool OnPicture(POINT physical, const Enlargement& enlargement, SIZE client) {
    const POINT p = ToProgramPixels(physical, enlargement);
    return p.x >= 0 && p.y >= 0 && p.x < client.cx && p.y < client.cy;
}

int PixelDensity(SIZE window, SIZE surface) {
    if (window.cx <= 0 || window.cy <= 0) return 1;
    const int density = surface.cx / window.cx;
    return density >= 1 && surface.cx == window.cx * density && surface.cy == window.cy * density ? density : 1;
}

Enlargement InSurfacePixels(const Enlargement& enlargement, int density) {
    return Enlargement{enlargement.scale * density,
                       POINT{enlargement.offset.x * density, enlargement.offset.y * density}};
}

void EnlargeRect(const PixelSurface& source, const RECT& r, int scale, std::uint32_t* destination,
                 std::ptrdiff_t pitch) {
    const auto rowBytes = static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(scale) * 4;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* from = source.Row(y) + r.left;
        std::uint32_t* first = destination + static_cast<std::ptrdiff_t>(y - r.top) * scale * pitch;
        std::uint32_t* to = first;
        for (int x = r.left; x < r.right; ++x) to = std::fill_n(to, scale, *from++);
        for (int copy = 1; copy < scale; ++copy) std::memcpy(first + copy * pitch, first, rowBytes);
    }
}

CursorImage EnlargedCursor(const CursorImage& image, int scale) {
    CursorImage big;
    const auto count = static_cast<std::size_t>(std::max(image.width, 0)) * static_cast<std::size_t>(std::max(image.height, 0));
    if (image.andMask.size() < count || image.xorMask.size() < count) return big;   // damaged: no cursor
    big.width = image.width * scale;
    big.height = image.height * scale;
    big.hotX = image.hotX * scale;
    big.hotY = image.hotY * scale;
    big.andMask.resize(static_cast<std::size_t>(big.width) * static_cast<std::size_t>(big.height));
    big.xorMask.resize(big.andMask.size());
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) {
            const std::size_t from = static_cast<std::size_t>((y / scale) * image.width + x / scale);
            const std::size_t to = static_cast<std::size_t>(y * big.width + x);
            big.andMask[to] = image.andMask[from];
            big.xorMask[to] = image.xorMask[from];
        }
    return big;
}
