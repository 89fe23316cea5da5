#include "platform/windows/region.h"

#include <utility>

#include "platform/windows/rect.h"

namespace {

// Empty and turned rectangles are no pixels; pixman would keep them as boxes.
bool Usable(const RECT& r) { return !IsRectEmpty(r); }

}  // namespace

Region::Region() { pixman_region32_init(&FRegion); }

Region::Region(const RECT& r) {
    if (Usable(r))
        pixman_region32_init_rect(&FRegion, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                                  static_cast<unsigned>(r.bottom - r.top));
    else
        pixman_region32_init(&FRegion);
}

Region::Region(const Region& other) {
    pixman_region32_init(&FRegion);
    pixman_region32_copy(&FRegion, &other.FRegion);
}

Region::Region(Region&& other) noexcept : Region() { std::swap(FRegion, other.FRegion); }

Region& Region::operator=(const Region& other) {
    if (this != &other) pixman_region32_copy(&FRegion, &other.FRegion);
    return *this;
}

Region& Region::operator=(Region&& other) noexcept {
    std::swap(FRegion, other.FRegion);
    return *this;
}

Region::~Region() { pixman_region32_fini(&FRegion); }

bool Region::Empty() const { return !pixman_region32_not_empty(&FRegion); }

Region::RectList Region::Rects() const {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&FRegion, &count);
    return RectList(boxes, count);
}

RECT Region::Bounds() const {
    if (Empty()) return RECT{};
    const pixman_box32_t& e = FRegion.extents;
    return RECT{e.x1, e.y1, e.x2, e.y2};
}

long long Region::Area() const {
    long long area = 0;
    for (const RECT& r : Rects()) area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

void Region::Union(const RECT& r) {
    if (Usable(r))
        pixman_region32_union_rect(&FRegion, &FRegion, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                                   static_cast<unsigned>(r.bottom - r.top));
}

void Region::Union(const Region& other) { pixman_region32_union(&FRegion, &FRegion, &other.FRegion); }

void Region::Subtract(const RECT& r) {
    if (Usable(r)) Subtract(Region(r));
}

void Region::Subtract(const Region& other) { pixman_region32_subtract(&FRegion, &FRegion, &other.FRegion); }

void Region::Intersect(const RECT& r) {
    if (!Usable(r)) {
        Clear();
        return;
    }
    pixman_region32_intersect_rect(&FRegion, &FRegion, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                                   static_cast<unsigned>(r.bottom - r.top));
}

void Region::Intersect(const Region& other) { pixman_region32_intersect(&FRegion, &FRegion, &other.FRegion); }

void Region::Offset(int dx, int dy) { pixman_region32_translate(&FRegion, dx, dy); }

bool Region::Contains(POINT p) const { return pixman_region32_contains_point(&FRegion, p.x, p.y, nullptr) != 0; }

void Region::Clear() { pixman_region32_clear(&FRegion); }
