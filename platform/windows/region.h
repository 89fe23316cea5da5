#pragma once
// A set of pixels as disjoint rectangles: update regions and clip areas.
#include <vector>

#include "wintypes.h"

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);

    bool Empty() const { return FRects.empty(); }
    const std::vector<RECT>& Rects() const { return FRects; }
    RECT Bounds() const;

    void Union(const RECT& r);
    void Subtract(const RECT& r);
    void Intersect(const RECT& r);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);
    bool Contains(POINT p) const;
    void Clear() { FRects.clear(); }

private:
    std::vector<RECT> FRects;
};
