#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/fontface.h"

namespace {

struct TextFixture : ::testing::Test {
    TBitmap bitmap;
    TCanvas& canvas = *bitmap.Canvas();
    void SetUp() override {
        bitmap.SetSize(160, 40);
        canvas.Brush()->Style = bsSolid;
        canvas.Brush()->Color = clWhite;
        canvas.FillRect(RECT{0, 0, 160, 40});
        canvas.Brush()->Style = bsClear;
        canvas.Font()->Color = clBlack;
    }
    // Bounds of the pixels that are no longer white.
    RECT Ink() const {
        RECT r{1000, 1000, -1, -1};
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (bitmap.Surface().Row(y)[x] != 0xFFFFFF)
                    r = RECT{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
        return r;
    }
};

TEST_F(TextFixture, UmlautIsMeasuredAsItsOwnLetter) {
    for (const int height : {-11, -13}) {
        canvas.Font()->Height = height;
        const int withUmlaut = canvas.TextWidth("Gr\xFCne:");
        const int plain = canvas.TextWidth("Grune");
        EXPECT_GT(plain, 0);
        EXPECT_EQ(withUmlaut - plain, canvas.TextWidth("\xFC") - canvas.TextWidth("u") + canvas.TextWidth(":")) << height;
    }
}

TEST_F(TextFixture, HeightsFollowTheWindowsConvention) {
    canvas.Font()->Height = -11;
    const int small = canvas.TextHeight("Tg");
    canvas.Font()->Height = -13;
    const int large = canvas.TextHeight("Tg");
    // A negative height is the em; the cell adds the face's own leading,
    // which differs between the sans-serif faces a system may have.
    EXPECT_GE(small, 11);
    EXPECT_LE(small, 17);
    EXPECT_GT(large, small);
    EXPECT_EQ(canvas.Font()->Size(), 10);
    canvas.Font()->Height = large;   // a positive height is the cell
    EXPECT_NEAR(canvas.TextHeight("Tg"), large, 1);
    canvas.Font()->SetSize(8);
    EXPECT_EQ(canvas.Font()->Height, -11);
}

TEST_F(TextFixture, UnknownFacesFallBackToSansSerif) {
    canvas.Font()->Name = "No Such Face At All";
    const int unknown = canvas.TextWidth("Seite: 0");
    canvas.Font()->Name = "sans-serif";
    EXPECT_EQ(unknown, canvas.TextWidth("Seite: 0"));
    EXPECT_GT(unknown, 0);
}

TEST_F(TextFixture, TextOutDrawsInTheFontColourFromTheCellTop) {
    canvas.Font()->Color = clRed;
    canvas.TextOut(10, 5, "Ende");
    const RECT ink = Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.right, 10 + canvas.TextWidth("Ende"));
    EXPECT_LE(ink.bottom, 5 + canvas.TextHeight("Ende"));
    bool red = false;
    for (auto p : bitmap.Surface().pixels) red = red || p == 0xFF0000;
    EXPECT_TRUE(red) << "fully covered pixels take the font colour";
}

TEST_F(TextFixture, TextRectClipsToItsRectangle) {
    const RECT box{20, 10, 40, 20};
    canvas.TextRect(box, 15, 8, "Einstellungen");
    const RECT ink = Ink();
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.right, box.right);
    EXPECT_LE(ink.bottom, box.bottom);
    EXPECT_LT(ink.left, ink.right) << "something was drawn";
}

TEST_F(TextFixture, FormattedTextAlignsAndWraps) {
    struct Case { TTextFormat format; int expectLeft, expectRight; };
    const int width = canvas.TextWidth("Weiter");
    const Case cases[] = {
        {tfLeft, 0, width},
        {tfCenter, (160 - width) / 2, (160 - width) / 2 + width},
        {tfRight, 160 - width, 160},
    };
    for (const auto& c : cases) {
        SetUp();
        RECT r{0, 0, 160, 40};
        canvas.TextRect(r, "Weiter", c.format | tfVerticalCenter);
        const RECT ink = Ink();
        EXPECT_GE(ink.left, c.expectLeft - 1) << c.format;
        EXPECT_LE(ink.right, c.expectRight + 1) << c.format;
        EXPECT_LT(ink.left, c.expectLeft + 3) << c.format;
        const int middle = (ink.top + ink.bottom) / 2;
        EXPECT_NEAR(middle, 20, 3) << "vertically centred";
    }

    SetUp();
    RECT measure{0, 0, 60, 0};
    canvas.TextRect(measure, "Bitte warten Sie einen Augenblick hier", tfWordBreak | tfCalcRect);
    const int lines = measure.bottom / canvas.TextHeight("H");
    EXPECT_GE(lines, 3);
    EXPECT_EQ(measure.bottom % canvas.TextHeight("H"), 0);
    EXPECT_LE(measure.right, 60 + canvas.TextWidth("Augenblick"));
    EXPECT_EQ(Ink().right, -1) << "measuring draws nothing";
}

// A line exactly as wide as its box fits it; one pixel less breaks it.
TEST_F(TextFixture, WordWrapKeepsALineThatFillsTheBoxExactly) {
    const int both = canvas.TextWidth("Bitte warten");
    const int first = canvas.TextWidth("Bitte");
    const int lineHeight = canvas.TextHeight("H");
    const struct {
        int boxWidth;
        int lines;
        int widest;
    } cases[] = {
        {both + 1, 1, both},
        {both, 1, both},
        {both - 1, 2, std::max(first, canvas.TextWidth("warten"))},
    };
    for (const auto& c : cases) {
        RECT measure{0, 0, c.boxWidth, 0};
        canvas.TextRect(measure, "Bitte warten", tfWordBreak | tfCalcRect);
        EXPECT_EQ(measure.bottom, c.lines * lineHeight) << "box " << c.boxWidth << " for a line of " << both;
        EXPECT_EQ(measure.right, c.widest) << "box " << c.boxWidth << " for a line of " << both;
    }
}

TEST_F(TextFixture, OpaqueBrushFillsTheTextCell) {
    canvas.Brush()->Style = bsSolid;
    canvas.Brush()->Color = clBlue;
    canvas.TextOut(0, 0, "Abbrechen");
    EXPECT_EQ(bitmap.Surface().Row(0)[0], 0x0000FFu);
    EXPECT_EQ(bitmap.Surface().Row(canvas.TextHeight("B") - 1)[canvas.TextWidth("Abbrechen") - 1], 0x0000FFu);
    EXPECT_EQ(bitmap.Surface().Row(0)[canvas.TextWidth("Abbrechen")], 0xFFFFFFu);
}

TEST_F(TextFixture, DrawingALabelTwiceRasterisesItOnce) {
    // Glyphs stay cached for the process: a size nothing drew in before starts with none.
    static int unused = 61;
    canvas.Font()->Height = -unused++;
    canvas.Font()->Style = fsItalic;
    const std::size_t before = GlyphsRasterised();
    canvas.TextOut(0, 0, "Seite: 7");
    const std::size_t after = GlyphsRasterised();
    EXPECT_EQ(after, before + 7) << "each letter of the label once, the space included";
    canvas.TextOut(0, 20, "Seite: 7");
    EXPECT_EQ(GlyphsRasterised(), after);
    canvas.TextOut(0, 20, "Q");
    EXPECT_EQ(GlyphsRasterised(), after + 1);
}

TEST_F(TextFixture, BoldIsWider) {
    const int regular = canvas.TextWidth("Einstellungen");
    canvas.Font()->Style = fsBold | fsUnderline;
    EXPECT_GT(canvas.TextWidth("Einstellungen"), regular);
}

}  // namespace
