#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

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
    DeviceContext dc;
    TCanvas canvas;
    WindowContext() {
        surface.Resize(12, 10, 0x000000);
        dc.surface = &surface;
        dc.origin = POINT{2, 3};
        dc.clip = Region(RECT{2, 3, 8, 7});
        dc.clip.Subtract(RECT{4, 4, 6, 5});   // a child window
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
