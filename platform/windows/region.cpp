#include "platform/windows/region.h"

#include "platform/windows/rect.h"

Region::Region(const RECT& r) {
    Union(r);
}

RECT Region::Bounds() const {
    RECT bounds{};
    for (const RECT& r : FRects) UnionRect(&bounds, bounds, r);
    return bounds;
}

void Region::Union(const RECT& r) {
    if (IsRectEmpty(r)) return;
    Subtract(r);
    FRects.push_back(r);
}

void Region::Subtract(const RECT& cut) {
    if (IsRectEmpty(cut)) return;
    std::vector<RECT> kept;
    kept.reserve(FRects.size() + 4);
    for (const RECT& r : FRects) {
        RECT overlap;
        if (!IntersectRect(&overlap, r, cut)) {
            kept.push_back(r);
            continue;
        }
        // Up to four pieces: the bands above and below, then left and right of the overlap.
        const RECT pieces[] = {
            {r.left, r.top, r.right, overlap.top},
            {r.left, overlap.bottom, r.right, r.bottom},
            {r.left, overlap.top, overlap.left, overlap.bottom},
            {overlap.right, overlap.top, r.right, overlap.bottom},
        };
        for (const RECT& piece : pieces)
            if (!IsRectEmpty(piece)) kept.push_back(piece);
    }
    FRects = std::move(kept);
}

void Region::Intersect(const RECT& clip) {
    std::vector<RECT> kept;
    for (const RECT& r : FRects) {
        RECT overlap;
        if (IntersectRect(&overlap, r, clip)) kept.push_back(overlap);
    }
    FRects = std::move(kept);
}

void Region::Intersect(const Region& other) {
    std::vector<RECT> kept;
    for (const RECT& r : FRects)
        for (const RECT& o : other.FRects) {
            RECT overlap;
            if (IntersectRect(&overlap, r, o)) kept.push_back(overlap);
        }
    // Both were disjoint, so the overlaps are too.
    FRects = std::move(kept);
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : FRects) OffsetRect(&r, dx, dy);
}

bool Region::Contains(POINT p) const {
    for (const RECT& r : FRects)
        if (PtInRect(r, p)) return true;
    return false;
}
