#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace {

// A bitmap from rows of letters: K black, W white, R red, G green, B blue, Y yellow.
void Paint(TBitmap& b, const std::vector<std::string>& rows) {
    b.SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            b.Surface().Row(y)[x] = c == 'K' ? 0x000000 : c == 'W' ? 0xFFFFFF : c == 'R' ? 0xFF0000
                                  : c == 'G' ? 0x00FF00 : c == 'B' ? 0x0000FF : 0xFFFF00;
        }
}

std::vector<std::string> Letters(const TBitmap& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            const std::uint32_t p = b.Surface().Row(y)[x];
            row += p == 0 ? 'K' : p == 0xFFFFFF ? 'W' : p == 0xFF0000 ? 'R' : p == 0x00FF00 ? 'G' : p == 0x0000FF ? 'B' : p == 0xFFFF00 ? 'Y' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(CopyModes, ActBitwiseOnThePixelValues) {
    struct Case { TCopyMode mode; std::uint32_t dst, src, expected; };
    const Case cases[] = {
        {cmSrcCopy, 0x123456, 0xABCDEF, 0xABCDEF},
        {cmSrcAnd, 0x123456, 0xFFFFFF, 0x123456},   // a white mask keeps the destination
        {cmSrcAnd, 0x123456, 0x000000, 0x000000},
        {cmSrcAnd, 0xF0F0F0, 0x3C3C3C, 0x303030},
        {cmSrcInvert, 0x123456, 0x000000, 0x123456},   // a black sprite keeps it
        {cmSrcInvert, 0x000000, 0xABCDEF, 0xABCDEF},
        {cmSrcInvert, 0xFF00FF, 0x0F0F0F, 0xF00FF0},
        {cmSrcPaint, 0x120000, 0x003400, 0x123400},
        {cmNotSrcCopy, 0x777777, 0x00FF0F, 0xFF00F0},
    };
    for (const auto& c : cases) {
        TBitmap dst, src;
        dst.SetSize(1, 1);
        src.SetSize(1, 1);
        dst.Surface().pixels[0] = c.dst;
        src.Surface().pixels[0] = c.src;
        dst.Canvas()->SetCopyMode(c.mode);
        dst.Canvas()->CopyRect(RECT{0, 0, 1, 1}, *src.Canvas(), RECT{0, 0, 1, 1});
        EXPECT_EQ(dst.Surface().pixels[0], c.expected) << std::hex << "mode " << c.mode << " dst " << c.dst << " src " << c.src;
    }
}

// Rows as long as a sprite's, and the lengths around the blocks a row is combined in.
TEST(CopyModes, RowsOfAnyLengthCombineEveryPixel) {
    const TCopyMode modes[] = {cmSrcCopy, cmSrcPaint, cmSrcAnd, cmSrcInvert, cmNotSrcCopy};
    const auto expected = [](TCopyMode mode, std::uint32_t d, std::uint32_t s) -> std::uint32_t {
        switch (mode) {
        case cmSrcPaint: return d | s;
        case cmSrcAnd: return d & s;
        case cmSrcInvert: return d ^ s;
        case cmNotSrcCopy: return ~s & 0xFFFFFF;
        case cmSrcCopy: break;
        }
        return s;
    };
    for (const int width : {1, 7, 8, 9, 16, 23, 100}) {
        TBitmap dst, src;
        dst.SetSize(width + 2, 2);
        src.SetSize(width, 2);
        std::uint32_t seed = 12345;
        const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        for (const TCopyMode mode : modes) {
            for (auto& p : dst.Surface().pixels) p = next();
            for (auto& p : src.Surface().pixels) p = next();
            const std::vector<std::uint32_t> before = dst.Surface().pixels;
            dst.Canvas()->SetCopyMode(mode);
            dst.Canvas()->CopyRect(RECT{1, 0, width + 1, 2}, *src.Canvas(), RECT{0, 0, width, 2});
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width + 2; ++x) {
                    const std::uint32_t old = before[static_cast<std::size_t>(y * (width + 2) + x)];
                    const bool inside = x >= 1 && x <= width;
                    const std::uint32_t want = inside ? expected(mode, old, src.Surface().Row(y)[x - 1]) : old;
                    ASSERT_EQ(dst.Surface().Row(y)[x], want) << "mode " << std::hex << mode << std::dec << " width " << width
                                                             << " at " << x << "," << y;
                }
        }
    }
}

TEST(CopyRect, UnscaledCopiesLeaveWhatTheSourceLacks) {
    TBitmap source;
    Paint(source, {"RG", "BY"});
    struct Case { const char* name; RECT dest; RECT from; std::vector<std::string> expected; };
    const Case cases[] = {
        {"inside", {1, 1, 3, 3}, {0, 0, 2, 2}, {"KKKK", "KRGK", "KBYK", "KKKK"}},
        {"hanging off the top left", {0, 0, 3, 3}, {-1, -1, 2, 2}, {"KKKK", "KRGK", "KBYK", "KKKK"}},
        {"hanging off the bottom right", {1, 1, 4, 4}, {0, 0, 3, 3}, {"KKKK", "KRGK", "KBYK", "KKKK"}},
        {"one column of it", {3, 0, 4, 2}, {1, 0, 2, 2}, {"KKKG", "KKKY", "KKKK", "KKKK"}},
        {"past the destination's edge", {3, 3, 5, 5}, {0, 0, 2, 2}, {"KKKK", "KKKK", "KKKK", "KKKR"}},
        {"nothing of it", {0, 0, 2, 2}, {2, 2, 4, 4}, {"KKKK", "KKKK", "KKKK", "KKKK"}},
    };
    for (const auto& c : cases) {
        TBitmap dest;
        Paint(dest, {"KKKK", "KKKK", "KKKK", "KKKK"});
        dest.Canvas()->CopyRect(c.dest, *source.Canvas(), c.from);
        EXPECT_EQ(Letters(dest), c.expected) << c.name;
    }
}

// The four copies through a scratch bitmap that draw a sprite over a picture.
void Composite(TCanvas& canvas, const RECT& at, TBitmap& mask, TBitmap& sprite, TBitmap& work) {
    const RECT picture{0, 0, work.Width(), work.Height()};
    work.Canvas()->SetCopyMode(cmSrcCopy);
    work.Canvas()->CopyRect(picture, canvas, at);
    work.Canvas()->SetCopyMode(cmSrcAnd);
    work.Canvas()->CopyRect(picture, *mask.Canvas(), picture);
    work.Canvas()->SetCopyMode(cmSrcInvert);
    work.Canvas()->CopyRect(picture, *sprite.Canvas(), picture);
    canvas.CopyRect(at, *work.Canvas(), picture);
}

TEST(Composite, SpriteInsideTheSilhouetteDestinationOutside) {
    TBitmap mask, sprite, work, scene;
    Paint(mask, {"WWWW", "WKKW", "WKKK"});
    Paint(sprite, {"KKKK", "KRKK", "KGBY"});   // black in the silhouette stays black
    Paint(scene, {"BBBBBB", "BYYYYB", "BYRGYB", "BYGRYB", "BBBBBB"});
    work.SetHeight(3);
    work.SetWidth(4);
    Composite(*scene.Canvas(), RECT{1, 1, 5, 4}, mask, sprite, work);
    EXPECT_EQ(Letters(scene), (std::vector<std::string>{"BBBBBB", "BYYYYB", "BYRKYB", "BYGBYB", "BBBBBB"}));
}

TEST(Composite, SourceShorterThanTheRectangleLeavesTheRestAlone) {
    TBitmap mask, sprite, work;
    Paint(mask, {"KW", "KK"});
    Paint(sprite, {"RK", "GB"});
    Paint(work, {"YY", "YY", "YY"});
    const RECT picture{0, 0, 2, 3};
    work.Canvas()->SetCopyMode(cmSrcAnd);
    work.Canvas()->CopyRect(picture, *mask.Canvas(), picture);
    work.Canvas()->SetCopyMode(cmSrcInvert);
    work.Canvas()->CopyRect(picture, *sprite.Canvas(), picture);
    EXPECT_EQ(Letters(work), (std::vector<std::string>{"RY", "GB", "YY"}));
}

TEST(CopyRectScaling, MapsCornersAndFlips) {
    TBitmap source;
    Paint(source, {"RG", "BY"});
    struct Case { const char* name; RECT dest; RECT from; std::vector<std::string> expected; };
    const Case cases[] = {
        {"enlarge", {0, 0, 4, 4}, {0, 0, 2, 2}, {"RRGG", "RRGG", "BBYY", "BBYY"}},
        {"wide", {0, 0, 3, 2}, {0, 0, 2, 2}, {"RGG", "BYY"}},
        {"mirror", {4, 0, 0, 4}, {0, 0, 2, 2}, {"GGRR", "GGRR", "YYBB", "YYBB"}},
        {"upside down", {0, 4, 4, 0}, {0, 0, 2, 2}, {"BBYY", "BBYY", "RRGG", "RRGG"}},
    };
    for (const auto& c : cases) {
        TBitmap dest;
        dest.SetSize(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()));
        dest.Canvas()->CopyRect(c.dest, *source.Canvas(), c.from);
        EXPECT_EQ(Letters(dest), c.expected) << c.name;
    }

    TBitmap big, small;
    Paint(big, {"RKKKG", "KKKKK", "KKKKK", "BKKKY"});
    small.SetSize(2, 2);
    small.Canvas()->CopyRect(RECT{0, 0, 2, 2}, *big.Canvas(), RECT{0, 0, 5, 4});
    EXPECT_EQ(Letters(small), (std::vector<std::string>{"RG", "BY"})) << "shrink";
}

TEST(CopyRect, WithinOneSurfaceReadsTheSourceBeforeWriting) {
    struct Case { const char* name; RECT dest; RECT from; std::string expected; };
    const Case cases[] = {
        {"overlapping", {1, 0, 5, 1}, {0, 0, 4, 1}, "RRGBY"},
        // Columns with no source behind them keep the destination.
        {"past the right edge", {0, 0, 3, 1}, {3, 0, 6, 1}, "YKBYK"},
        {"past the left edge", {2, 0, 5, 1}, {-1, 0, 2, 1}, "RGBRG"},
        {"past the edge, mirrored", {3, 0, 0, 1}, {3, 0, 6, 1}, "RKYYK"},
        {"wholly outside", {0, 0, 2, 1}, {7, 0, 9, 1}, "RGBYK"},
    };
    for (const auto& c : cases) {
        TBitmap b;
        Paint(b, {"RGBYK"});
        b.Canvas()->CopyRect(c.dest, *b.Canvas(), c.from);
        EXPECT_EQ(Letters(b), (std::vector<std::string>{c.expected})) << c.name;
    }
}

TEST(Pixels, OutsideTheSurfaceIsNotBlack) {
    TBitmap b;
    Paint(b, {"KK", "KK"});
    for (const POINT p : {POINT{-1, 0}, POINT{0, -1}, POINT{2, 0}, POINT{0, 2}, POINT{100, 77}}) {
        EXPECT_EQ(b.Canvas()->Pixels(p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
        b.Canvas()->SetPixels(p.x, p.y, clRed);   // ignored, never out of bounds
    }
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlack);
    b.Canvas()->SetPixels(1, 0, clRed);
    EXPECT_EQ(b.Surface().Row(0)[1], 0xFF0000u);   // a TColor is 0x00BBGGRR, the surface 0x00RRGGBB
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), clRed);
}

TEST(Colors, SystemColoursResolveToTheClassicScheme) {
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0);
    EXPECT_EQ(ColorToRGB(clBtnShadow), 0x808080);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToPixel(clHighlight), 0x000080u);
}

// A window-like context: a larger surface, an origin and a clip region.
struct WindowContext {
    PixelSurface surface;
    Region damage;   // what the window would present
    DeviceContext dc;
    TCanvas canvas;
    WindowContext() {
        surface.Resize(12, 10, 0x000000);
        dc.surface = &surface;
        dc.origin = POINT{2, 3};
        dc.clip = Region(RECT{2, 3, 8, 7});
        dc.clip.Subtract(RECT{4, 4, 6, 5});   // a child window
        dc.damage = &damage;
        canvas.SetHandle(&dc);
    }
    int Changed() const {
        int n = 0;
        for (auto p : surface.pixels) n += p != 0;
        return n;
    }
};

TEST(WindowCanvas, DrawsOnlyInsideTheClipRegion) {
    WindowContext w;
    w.canvas.Brush()->Color = clWhite;
    w.canvas.FillRect(RECT{-5, -5, 50, 50});
    EXPECT_EQ(w.Changed(), 6 * 4 - 2);
    EXPECT_EQ(w.surface.Row(3)[2], 0xFFFFFFu);   // the canvas's (0, 0)
    EXPECT_EQ(w.surface.Row(4)[4], 0u);          // the child's pixels stay
    EXPECT_EQ(w.surface.Row(2)[2], 0u);
    EXPECT_EQ(w.canvas.ClipRect(), (RECT{0, 0, 6, 4}));
    EXPECT_EQ(w.canvas.Pixels(0, 0), clWhite);
    EXPECT_EQ(w.canvas.Pixels(2, 1), CLR_INVALID);   // inside the child
    EXPECT_EQ(w.canvas.Pixels(-1, 0), CLR_INVALID);
}

TEST(WindowCanvas, ClipRectNarrowsFurtherAndCanBeRemoved) {
    WindowContext w;
    w.canvas.SetClipRect(RECT{0, 0, 1, 2});
    w.canvas.Brush()->Color = clWhite;
    w.canvas.FillRect(RECT{0, 0, 6, 4});
    EXPECT_EQ(w.Changed(), 2);
    w.canvas.SetClipRect(std::nullopt);
    w.canvas.FillRect(RECT{0, 0, 6, 4});
    EXPECT_EQ(w.Changed(), 22);
}

TEST(WindowCanvas, CopyRectReadsBackWhatTheWindowShows) {
    WindowContext w;
    w.surface.Row(3)[2] = 0x00FF00;
    TBitmap work;
    work.SetSize(2, 1);
    work.Canvas()->CopyRect(RECT{0, 0, 2, 1}, w.canvas, RECT{0, 0, 2, 1});
    EXPECT_EQ(Letters(work), (std::vector<std::string>{"GK"}));
}

// What a canvas notes as changed, against the pixels that did change: never
// less, and exactly those where every pixel written takes a new value.
TEST(WindowCanvas, NotesWhatItWritesAndNothingItReads) {
    TBitmap white, keyed;
    Paint(white, {"WWW", "WWW"});
    Paint(keyed, {"WRW", "RRR"});
    keyed.SetTransparent(true);
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> use;
        bool exact;   // false: some written pixels keep their value, as text's blank corners do
    };
    const Case cases[] = {
        {"fill", [](TCanvas& c) { c.FillRect(RECT{-1, -1, 3, 2}); }, true},
        {"fill over the child", [](TCanvas& c) { c.FillRect(RECT{1, 0, 5, 3}); }, true},
        {"frame", [](TCanvas& c) { c.FrameRect(RECT{0, 0, 6, 4}); }, true},
        {"rectangle", [](TCanvas& c) { c.Rectangle(1, 0, 5, 4); }, true},
        {"ellipse", [](TCanvas& c) { c.Ellipse(0, 0, 6, 4); }, true},
        {"polygon", [](TCanvas& c) { const POINT p[] = {{0, 0}, {5, 0}, {0, 4}}; c.Polygon(p, 3); }, true},
        {"line", [](TCanvas& c) { c.MoveTo(0, 3), c.LineTo(5, 0); }, true},
        {"pixel", [](TCanvas& c) { c.SetPixels(5, 3, clWhite); }, true},
        {"focus rectangle", [](TCanvas& c) { c.DrawFocusRect(RECT{0, 0, 6, 4}); }, true},
        {"copy", [&](TCanvas& c) { c.CopyRect(RECT{1, 1, 4, 3}, *white.Canvas(), RECT{0, 0, 3, 2}); }, true},
        {"enlarged copy", [&](TCanvas& c) { c.CopyRect(RECT{0, 0, 6, 4}, *white.Canvas(), RECT{0, 0, 3, 2}); }, true},
        {"transparent draw", [&](TCanvas& c) { c.Draw(0, 2, keyed); }, false},
        {"text", [](TCanvas& c) { c.Brush()->Style = bsClear, c.TextOut(0, -4, "Wg"); }, false},
        {"clip rectangle", [](TCanvas& c) { c.SetClipRect(RECT{0, 0, 2, 2}), c.FillRect(RECT{0, 0, 6, 4}); }, true},
    };
    for (const Case& c : cases) {
        WindowContext w;
        w.canvas.Brush()->Color = clWhite;
        w.canvas.Pen()->Color = clWhite;
        w.canvas.Font()->Color = clWhite;
        c.use(w.canvas);
        Region changed;
        for (int y = 0; y < w.surface.height; ++y)
            for (int x = 0; x < w.surface.width; ++x)
                if (w.surface.Row(y)[x] != 0) changed.Union(RECT{x, y, x + 1, y + 1});
        EXPECT_FALSE(changed.Empty()) << c.name << " drew nothing";
        Region missed = changed;
        missed.Subtract(w.damage);
        EXPECT_TRUE(missed.Empty()) << c.name << ": changed pixels not noted, " << missed.Area();
        Region outside = w.damage;
        outside.Subtract(w.dc.clip);
        EXPECT_TRUE(outside.Empty()) << c.name << ": noted outside the clip, " << outside.Area();
        if (c.exact) {
            Region extra = w.damage;
            extra.Subtract(changed);
            EXPECT_TRUE(extra.Empty()) << c.name << ": noted pixels that were not written, " << extra.Area();
        }
    }

    WindowContext w;
    w.surface.Row(3)[2] = 0x00FF00;
    TBitmap work;
    work.SetSize(3, 2);
    work.Canvas()->CopyRect(RECT{0, 0, 3, 2}, w.canvas, RECT{0, 0, 3, 2});
    (void)w.canvas.Pixels(0, 0);
    (void)w.canvas.TextExtent("Wg");
    EXPECT_EQ(Letters(work)[0], "GKK") << "the copy read the window";
    EXPECT_TRUE(w.damage.Empty()) << "reading noted " << w.damage.Area() << " pixels";
}

TEST(CanvasWithoutHandle, DrawsNothing) {
    TCanvas canvas;
    canvas.FillRect(RECT{0, 0, 10, 10});
    canvas.LineTo(5, 5);
    EXPECT_EQ(canvas.Pixels(0, 0), CLR_INVALID);
    EXPECT_EQ(canvas.ClipRect(), RECT{});
}

TEST(Shapes, RectangleFillsWithTheBrushAndFramesWithThePen) {
    TBitmap b;
    Paint(b, {"KKKKK", "KKKKK", "KKKKK", "KKKKK"});
    b.Canvas()->Brush()->Color = clRed;
    b.Canvas()->Pen()->Color = clWhite;
    b.Canvas()->Rectangle(0, 0, 4, 4);
    EXPECT_EQ(Letters(b), (std::vector<std::string>{"WWWWK", "WRRWK", "WRRWK", "WWWWK"}));
    b.Canvas()->Brush()->Style = bsClear;
    b.Canvas()->Pen()->Color = clLime;
    b.Canvas()->Rectangle(1, 0, 5, 3);
    EXPECT_EQ(Letters(b), (std::vector<std::string>{"WGGGG", "WGRWG", "WGGGG", "WWWWK"}));
}

TEST(Shapes, FrameRectAndFocusRect) {
    TBitmap b;
    Paint(b, {"KKKK", "KKKK", "KKKK"});
    b.Canvas()->Brush()->Color = clBlue;
    b.Canvas()->FrameRect(RECT{0, 0, 4, 3});
    EXPECT_EQ(Letters(b), (std::vector<std::string>{"BBBB", "BKKB", "BBBB"}));

    Paint(b, {"KKKK", "KKKK", "KKKK"});
    b.Canvas()->DrawFocusRect(RECT{0, 0, 4, 3});
    EXPECT_EQ(Letters(b), (std::vector<std::string>{"WKWK", "KKKW", "WKWK"}));
    b.Canvas()->DrawFocusRect(RECT{0, 0, 4, 3});
    EXPECT_EQ(Letters(b), (std::vector<std::string>{"KKKK", "KKKK", "KKKK"}));
}

TEST(Shapes, LinesLeaveOutTheEndPoint) {
    TBitmap b;
    Paint(b, {"KKKKK", "KKKKK"});
    b.Canvas()->Pen()->Color = clWhite;
    b.Canvas()->MoveTo(0, 0);
    b.Canvas()->LineTo(4, 0);
    b.Canvas()->Pen()->Style = psDot;
    b.Canvas()->MoveTo(0, 1);
    b.Canvas()->LineTo(5, 1);
    EXPECT_EQ(Letters(b), (std::vector<std::string>{"WWWWK", "WKWKW"}));
    EXPECT_EQ(b.Canvas()->PenPos(), (POINT{5, 1}));
}

TEST(Shapes, EllipseAndPolygonStayInsideTheirBounds) {
    TBitmap b;
    Paint(b, {"KKKKKKK", "KKKKKKK", "KKKKKKK", "KKKKKKK", "KKKKKKK", "KKKKKKK", "KKKKKKK"});
    b.Canvas()->Brush()->Color = clRed;
    b.Canvas()->Pen()->Color = clWhite;
    b.Canvas()->Ellipse(1, 1, 6, 6);
    const auto e = Letters(b);
    EXPECT_EQ(e[0], "KKKKKKK");
    EXPECT_EQ(e[6], "KKKKKKK");
    EXPECT_EQ(e[3], "KWRRRWK");   // pen at the ends of the middle row, brush between
    EXPECT_EQ(e[1][1], 'K');      // the box's corner is outside the ellipse

    Paint(b, {"KKKKKKK", "KKKKKKK", "KKKKKKK", "KKKKKKK", "KKKKKKK", "KKKKKKK", "KKKKKKK"});
    b.Canvas()->Pen()->Style = psClear;
    const POINT triangle[] = {{0, 0}, {6, 0}, {0, 6}};
    b.Canvas()->Polygon(triangle, 3);
    const auto p = Letters(b);
    EXPECT_EQ(p[0], "RRRRRKK");
    EXPECT_EQ(p[3], "RRKKKKK");
    EXPECT_EQ(p[6], "KKKKKKK");
}

TEST(StretchDraw, AveragesWhenShrinking) {
    TBitmap source, dest;
    Paint(source, {"KWKW", "KWKW"});
    dest.SetSize(2, 1);
    dest.Canvas()->StretchDraw(RECT{0, 0, 2, 1}, source);
    EXPECT_EQ(dest.Surface().pixels, (std::vector<std::uint32_t>{0x808080, 0x808080}));

    // Enlarging a single colour keeps it exactly.
    Paint(source, {"RR", "RR"});
    dest.SetSize(5, 3);
    dest.Canvas()->StretchDraw(RECT{0, 0, 5, 3}, source);
    EXPECT_EQ(Letters(dest), (std::vector<std::string>{"RRRRR", "RRRRR", "RRRRR"}));
}

}  // namespace
