#pragma once
// A set of pixels as disjoint rectangles, banded and sorted top to bottom,
// then left to right, with neighbours merged: update regions, clip areas
// and what is to be presented. pixman's regions do the work.
#include <pixman.h>

#include <cstddef>

#include "wintypes.h"

class Region {
public:
    // The rectangles of a region, valid until the region changes.
    class RectList {
    public:
        class Iterator {
        public:
            explicit Iterator(const pixman_box32_t* box) : FBox(box) {}
            RECT operator*() const { return RECT{FBox->x1, FBox->y1, FBox->x2, FBox->y2}; }
            Iterator& operator++() { ++FBox; return *this; }
            bool operator==(const Iterator&) const = default;

        private:
            const pixman_box32_t* FBox;
        };

        RectList(const pixman_box32_t* boxes, int count) : FBoxes(boxes), FCount(count) {}
        Iterator begin() const { return Iterator(FBoxes); }
        Iterator end() const { return Iterator(FBoxes + FCount); }
        std::size_t size() const { return static_cast<std::size_t>(FCount); }

    private:
        const pixman_box32_t* FBoxes;
        int FCount;
    };

    Region();
    explicit Region(const RECT& r);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    bool Empty() const;
    RectList Rects() const;
    RECT Bounds() const;         // empty when the region is
    long long Area() const;      // pixels

    void Union(const RECT& r);
    void Union(const Region& other);
    void Subtract(const RECT& r);
    void Subtract(const Region& other);
    void Intersect(const RECT& r);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);
    bool Contains(POINT p) const;
    void Clear();

private:
    pixman_region32_t FRegion;
};
