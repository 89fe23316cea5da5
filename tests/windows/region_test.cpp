#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/windows/rect.h"
#include "platform/windows/region.h"

namespace {

// The plain model a region must agree with: one flag per pixel of a small field.
constexpr int kField = 24;
struct Pixels {
    bool on[kField][kField] = {};
    void Set(const RECT& r, bool value) {
        for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, kField); ++y)
            for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, kField); ++x) on[y][x] = value;
    }
    void Keep(const RECT& r) {
        for (int y = 0; y < kField; ++y)
            for (int x = 0; x < kField; ++x) on[y][x] = on[y][x] && PtInRect(r, POINT{x, y});
    }
    long long Count() const {
        long long n = 0;
        for (const auto& row : on)
            for (const bool p : row) n += p;
        return n;
    }
};

std::string Describe(const Region& region) {
    std::ostringstream out;
    for (const RECT& r : region.Rects()) out << " {" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
    return out.str();
}

// Same pixels, disjoint rectangles, and the area, bounds and count the region reports agree.
void ExpectMatches(const Region& region, const Pixels& model, const std::string& name) {
    for (int y = 0; y < kField; ++y)
        for (int x = 0; x < kField; ++x)
            ASSERT_EQ(region.Contains(POINT{x, y}), model.on[y][x]) << name << " at " << x << "," << y << ":" << Describe(region);
    long long sum = 0;
    RECT bounds{};
    std::vector<RECT> seen;
    for (const RECT& r : region.Rects()) {
        EXPECT_FALSE(IsRectEmpty(r)) << name << ":" << Describe(region);
        for (const RECT& other : seen) {
            RECT overlap;
            EXPECT_FALSE(IntersectRect(&overlap, r, other)) << name << ": rectangles overlap:" << Describe(region);
        }
        seen.push_back(r);
        sum += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
        UnionRect(&bounds, bounds, r);
    }
    EXPECT_EQ(sum, model.Count()) << name << ":" << Describe(region);
    EXPECT_EQ(region.Area(), model.Count()) << name;
    EXPECT_EQ(region.Bounds(), bounds) << name;
    EXPECT_EQ(region.Empty(), model.Count() == 0) << name;
}

struct Step {
    enum Op { Union, Subtract, Intersect } op;
    RECT r;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::size_t rects;   // how many rectangles the banded result has
};

TEST(Region, OperationsAgreeWithAPixelModel) {
    using S = Step;
    const Case cases[] = {
        {"one rectangle", {{S::Union, {2, 3, 9, 7}}}, 1},
        {"disjoint rectangles stay apart", {{S::Union, {1, 1, 4, 4}}, {S::Union, {10, 12, 15, 20}}}, 2},
        {"overlapping rectangles", {{S::Union, {2, 2, 10, 10}}, {S::Union, {6, 6, 14, 14}}}, 3},
        {"side by side merge into one", {{S::Union, {0, 0, 5, 8}}, {S::Union, {5, 0, 12, 8}}}, 1},
        {"one above the other merge into one", {{S::Union, {3, 0, 9, 4}}, {S::Union, {3, 4, 9, 11}}}, 1},
        {"a rectangle inside another adds nothing", {{S::Union, {0, 0, 20, 20}}, {S::Union, {5, 5, 8, 8}}}, 1},
        {"empty and turned rectangles are no pixels",
         {{S::Union, {4, 4, 4, 9}}, {S::Union, {9, 9, 3, 3}}, {S::Union, {1, 1, 3, 3}}}, 1},
        {"a hole in the middle", {{S::Union, {0, 0, 12, 12}}, {S::Subtract, {4, 4, 8, 8}}}, 4},
        {"subtracting a larger rectangle leaves nothing", {{S::Union, {2, 2, 6, 6}}, {S::Subtract, {0, 0, 20, 20}}}, 0},
        {"subtracting what is not there changes nothing", {{S::Union, {2, 2, 6, 6}}, {S::Subtract, {10, 10, 12, 12}}}, 1},
        {"cutting one edge off", {{S::Union, {0, 0, 10, 10}}, {S::Subtract, {-5, 7, 15, 15}}}, 1},
        {"intersecting two rectangles", {{S::Union, {0, 0, 10, 10}}, {S::Intersect, {5, 3, 20, 8}}}, 1},
        {"intersecting two pieces", {{S::Union, {0, 0, 4, 4}}, {S::Union, {8, 0, 12, 4}}, {S::Intersect, {2, 1, 10, 3}}}, 2},
        {"intersecting with nothing in common", {{S::Union, {0, 0, 4, 4}}, {S::Intersect, {6, 6, 9, 9}}}, 0},
        {"intersecting with an empty rectangle", {{S::Union, {0, 0, 4, 4}}, {S::Intersect, {2, 2, 2, 2}}}, 0},
        {"a frame refilled", {{S::Union, {0, 0, 12, 12}}, {S::Subtract, {2, 2, 10, 10}}, {S::Union, {2, 2, 10, 10}}}, 1},
    };
    for (const Case& c : cases) {
        Region region;
        Pixels model;
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Step::Union: region.Union(s.r), model.Set(s.r, true); break;
            case Step::Subtract: region.Subtract(s.r), model.Set(s.r, false); break;
            case Step::Intersect: region.Intersect(s.r), model.Keep(s.r); break;
            }
        }
        ExpectMatches(region, model, c.name);
        EXPECT_EQ(region.Rects().size(), c.rects) << c.name << ":" << Describe(region);
    }
}

TEST(Region, RegionsCombineWithRegions) {
    Region a(RECT{0, 0, 10, 10});
    a.Subtract(RECT{3, 3, 7, 7});
    Region b(RECT{5, 0, 15, 5});
    Pixels ring;
    ring.Set({0, 0, 10, 10}, true);
    ring.Set({3, 3, 7, 7}, false);

    Region both = a;
    both.Intersect(b);
    Pixels expectBoth = ring;
    expectBoth.Keep({5, 0, 15, 5});
    ExpectMatches(both, expectBoth, "intersection");

    Region either = a;
    either.Union(b);
    Pixels expectEither = ring;
    expectEither.Set({5, 0, 15, 5}, true);
    ExpectMatches(either, expectEither, "union");

    Region rest = a;
    rest.Subtract(b);
    Pixels expectRest = ring;
    expectRest.Set({5, 0, 15, 5}, false);
    ExpectMatches(rest, expectRest, "difference");

    ExpectMatches(a, ring, "the operands stay as they were");
}

TEST(Region, CopiesAreIndependentAndOffsetMovesEveryRectangle) {
    Region a(RECT{1, 1, 5, 5});
    a.Union(RECT{8, 8, 12, 12});
    Region copy = a;
    copy.Offset(3, 2);
    Pixels moved;
    moved.Set({4, 3, 8, 7}, true);
    moved.Set({11, 10, 15, 14}, true);
    ExpectMatches(copy, moved, "offset copy");
    Pixels original;
    original.Set({1, 1, 5, 5}, true);
    original.Set({8, 8, 12, 12}, true);
    ExpectMatches(a, original, "original");

    Region taken = std::move(copy);
    ExpectMatches(taken, moved, "moved-to");
    copy = a;   // a moved-from region can be assigned again
    ExpectMatches(copy, original, "reassigned");
    a.Clear();
    ExpectMatches(a, Pixels{}, "cleared");
    ExpectMatches(copy, original, "the copy keeps its pixels");
}

TEST(Region, ALongSeriesOfUnionsStaysSmall) {
    // What a frame collects: the same places drawn again and again, and tiles that make up one area.
    struct Series {
        const char* name;
        std::function<RECT(int)> rect;
        int count;
        std::size_t rects;
        long long area;
    };
    const Series series[] = {
        {"the same rectangle", [](int) { return RECT{10, 10, 110, 87}; }, 200, 1, 100 * 77},
        {"a rectangle sliding right one pixel at a time", [](int i) { return RECT{i, 0, i + 10, 10}; }, 200, 1, 209 * 10},
        {"rows of a picture drawn one after another", [](int i) { return RECT{0, i, 632, i + 1}; }, 453, 1, 632 * 453},
        {"ten by ten tiles", [](int i) { return RECT{i % 10 * 8, i / 10 * 8, i % 10 * 8 + 8, i / 10 * 8 + 8}; }, 100, 1,
         80 * 80},
        {"two places taking turns", [](int i) { return i % 2 ? RECT{0, 0, 100, 77} : RECT{300, 200, 400, 277}; }, 200, 2,
         2 * 100 * 77},
    };
    for (const Series& s : series) {
        Region region;
        for (int i = 0; i < s.count; ++i) region.Union(s.rect(i));
        EXPECT_EQ(region.Rects().size(), s.rects) << s.name << ":" << Describe(region);
        EXPECT_EQ(region.Area(), s.area) << s.name;
    }
}

}  // namespace
