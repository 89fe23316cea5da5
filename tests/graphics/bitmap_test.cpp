#include "platform/graphics/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "platform/graphics/graphicerror.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/picture.h"
#include "platform/windows/resources.h"
#include "tests/graphics/bmpbytes.h"

namespace {

constexpr std::uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF, Grey = 0x808080;

std::vector<std::uint32_t> Pixels(const TBitmap& b) { return b.Surface().pixels; }

// 3x2, 4 bits: top row red green blue, bottom row white grey red.
Bytes FourBit(bool topDown) {
    const Bytes top{0x12, 0x30, 0, 0};
    const Bytes bottom{0x45, 0x10, 0, 0};
    Bytes rows = topDown ? top : bottom;
    const Bytes& second = topDown ? bottom : top;
    rows.insert(rows.end(), second.begin(), second.end());
    return Dib(3, topDown ? -2 : 2, 4, {0, Red, Green, Blue, White, Grey}, rows);
}

// 2x2, 24 bits, stored blue-green-red with rows padded to 8 bytes.
Bytes TwentyFourBit(bool topDown) {
    const Bytes top{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0};       // red, green
    const Bytes bottom{0xFF, 0x00, 0x00, 0x80, 0x80, 0x80, 0, 0};    // blue, grey
    Bytes rows = topDown ? top : bottom;
    const Bytes& second = topDown ? bottom : top;
    rows.insert(rows.end(), second.begin(), second.end());
    return Dib(2, topDown ? -2 : 2, 24, {}, rows);
}

struct DecodeCase {
    const char* name;
    Bytes file;
    int width, height;
    TPixelFormat format;
    std::vector<std::uint32_t> pixels;
};

TEST(BitmapLoad, DecodesEachFormatAndOrientation) {
    const DecodeCase cases[] = {
        {"4-bit bottom-up", BmpFile(FourBit(false)), 3, 2, pf4bit, {Red, Green, Blue, White, Grey, Red}},
        {"4-bit top-down", BmpFile(FourBit(true)), 3, 2, pf4bit, {Red, Green, Blue, White, Grey, Red}},
        {"24-bit bottom-up", BmpFile(TwentyFourBit(false)), 2, 2, pf24bit, {Red, Green, Blue, Grey}},
        {"24-bit top-down", BmpFile(TwentyFourBit(true)), 2, 2, pf24bit, {Red, Green, Blue, Grey}},
        {"1-bit", BmpFile(Dib(9, 1, 1, {0, White}, {0xA5, 0x80, 0, 0})), 9, 1, pf1bit,
         {White, 0, White, 0, 0, White, 0, White, White}},
        {"8-bit", BmpFile(Dib(2, 1, 8, {0, Red, Blue}, {2, 1, 0, 0})), 2, 1, pf8bit, {Blue, Red}},
        {"32-bit drops the top byte", BmpFile(Dib(1, 1, 32, {}, {0x01, 0x02, 0x03, 0xFF})), 1, 1, pf32bit, {0x030201}},
    };
    for (const auto& c : cases) {
        TBitmap bitmap;
        bitmap.LoadFromBytes(c.file);
        EXPECT_EQ(bitmap.Width(), c.width) << c.name;
        EXPECT_EQ(bitmap.Height(), c.height) << c.name;
        EXPECT_EQ(bitmap.PixelFormat(), c.format) << c.name;
        EXPECT_EQ(Pixels(bitmap), c.pixels) << c.name;
    }
}

TEST(BitmapLoad, PaletteSizeZeroMeansAllColours) {
    std::vector<std::uint32_t> palette(16, 0);
    palette[15] = Green;
    Bytes file = BmpFile(Dib(1, 1, 4, palette, {0xF0, 0, 0, 0}));
    Put32(file, 14 + 32, 0);
    TBitmap bitmap;
    bitmap.LoadFromBytes(file);
    EXPECT_EQ(Pixels(bitmap), std::vector<std::uint32_t>{Green});
}

struct DamageCase {
    const char* name;
    Bytes file;
    const char* messagePart;
};

Bytes Damaged(Bytes file, std::size_t at, std::uint32_t value, bool word = true) {
    if (word) Put32(file, at, value);
    else Put16(file, at, value);
    return file;
}

TEST(BitmapLoad, DamagedFilesRaiseInvalidGraphic) {
    const Bytes good = BmpFile(FourBit(false));
    const Bytes truncated(good.begin(), good.end() - 3);
    const DamageCase cases[] = {
        {"empty", {}, "too short"},
        {"no signature", Damaged(good, 0, 'X', false), "signature"},
        {"old header size", Damaged(good, 14, 12), "header size 12"},
        {"header larger than the file", Damaged(good, 14, 4000), "header is truncated"},
        {"zero width", Damaged(good, 18, 0), "no pixels"},
        {"too large", Damaged(Damaged(good, 18, 30000), 22, 30000), "too large"},
        {"16 bits per pixel", Damaged(good, 28, 16, false), "16 bits per pixel"},
        {"run-length compressed", Damaged(good, 30, 2), "compression 2"},
        {"truncated pixels", truncated, "truncated"},
        {"palette index out of range", Damaged(good, 46, 3), "palette index 4"},
        {"palette larger than the depth allows", Damaged(good, 46, 17), "too large"},
        {"pixel offset inside the header", Damaged(good, 10, 20), "offset"},
    };
    for (const auto& c : cases) {
        TBitmap bitmap;
        try {
            bitmap.LoadFromBytes(c.file);
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().str().find(c.messagePart), std::string::npos) << c.name << ": " << e.Message().str();
        }
    }
}

TEST(BitmapLoad, ResourceHoldsTheDibWithoutFileHeader) {
    static const Bytes dib = TwentyFourBit(false);
    static const Bytes broken(dib.begin(), dib.begin() + 30);
    static const ResourceEntry entries[] = {
        {RT_BITMAP, "PICTURE", dib.data(), dib.size()},
        {RT_BITMAP, "BROKEN", broken.data(), broken.size()},
    };
    const auto module = reinterpret_cast<HINSTANCE>(0x1234);
    RegisterModuleResources(module, entries);

    TBitmap bitmap;
    bitmap.LoadFromResourceName(module, "Picture");
    EXPECT_EQ(Pixels(bitmap), (std::vector<std::uint32_t>{Red, Green, Blue, Grey}));
    EXPECT_THROW(bitmap.LoadFromResourceName(module, "Missing"), System::EOSError);
    EXPECT_THROW(bitmap.LoadFromResourceName(module, "Broken"), EInvalidGraphic);
}

TEST(BitmapSize, SettingHeightThenWidthGivesAScreenFormatBitmap) {
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetHeight(77);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetWidth(100);
    EXPECT_FALSE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.Height(), 77);
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    // The canvas follows the new size.
    EXPECT_EQ(bitmap.Canvas()->ClipRect(), (RECT{0, 0, 100, 77}));
    bitmap.Canvas()->SetPixels(99, 76, clRed);
    EXPECT_EQ(bitmap.Canvas()->Pixels(99, 76), clRed);
}

TEST(BitmapSize, ResizingKeepsThePixelsThatStay) {
    TBitmap bitmap;
    bitmap.LoadFromBytes(BmpFile(FourBit(false)));
    bitmap.SetSize(2, 3);
    EXPECT_EQ(Pixels(bitmap), (std::vector<std::uint32_t>{Red, Green, White, Grey, White, White}));
}

TEST(BitmapTransparency, BottomLeftPixelIsTheTransparentColour) {
    TBitmap glyph;
    glyph.LoadFromBytes(BmpFile(FourBit(false)));
    EXPECT_EQ(glyph.TransparentColor(), clWhite);
    glyph.SetTransparent(true);

    TBitmap target;
    target.SetSize(3, 2);
    target.Canvas()->Brush()->Color = clBlack;
    target.Canvas()->FillRect(RECT{0, 0, 3, 2});
    target.Canvas()->Draw(0, 0, glyph);
    EXPECT_EQ(Pixels(target), (std::vector<std::uint32_t>{Red, Green, Blue, 0, Grey, Red}));
}

// An .ico with one 2x2 image: 4 bits with a mask, or 32 bits with alpha.
Bytes IconFile(int bpp) {
    Bytes image = bpp == 4 ? Dib(2, 4, 4, {0, Red, Blue}, {0x12, 0, 0, 0, 0x21, 0, 0, 0})
                           : Dib(2, 4, 32, {}, {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0x40, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF});
    // AND mask, bottom row first: with 4 bits the bottom-right pixel shows the screen.
    const Bytes mask{static_cast<unsigned char>(bpp == 4 ? 0x40 : 0), 0, 0, 0, 0x00, 0, 0, 0};
    image.insert(image.end(), mask.begin(), mask.end());
    // The image after a directory of 6 + 16 bytes; sized once, as GCC 12 at -O2
    // takes a range insert into a 22-byte vector for a write past its end.
    Bytes file(6 + 16 + image.size());
    std::copy(image.begin(), image.end(), file.begin() + 22);
    Put16(file, 2, 1);
    Put16(file, 4, 1);
    file[6] = 2;
    file[7] = 2;
    Put32(file, 6 + 8, static_cast<std::uint32_t>(image.size()));
    Put32(file, 6 + 12, 22);
    return file;
}

TEST(IconLoad, MaskAndAlphaBecomeTheTopByte) {
    TIcon icon;
    icon.LoadFromBytes(IconFile(4));
    EXPECT_EQ(icon.Image().pixels, (std::vector<std::uint32_t>{0xFF000000 | Blue, 0xFF000000 | Red, 0xFF000000 | Red, Blue}));

    icon.LoadFromBytes(IconFile(32));
    EXPECT_EQ(icon.Image().pixels, (std::vector<std::uint32_t>{0xFF000000 | Blue, 0xFF000000 | Blue, 0xFF000000 | Red, 0x40000000 | Red}));

    Bytes notIcon = IconFile(4);
    Put16(notIcon, 2, 2);
    EXPECT_THROW(icon.LoadFromBytes(notIcon), EInvalidGraphic);
    const Bytes whole = IconFile(4);
    const Bytes cut(whole.begin(), whole.end() - 6);
    EXPECT_THROW(icon.LoadFromBytes(cut), EInvalidGraphic);
}

TEST(PictureLoad, HoldsTheBitmapOfABmpFile) {
    TPicture picture;
    EXPECT_TRUE(picture.Empty());
    picture.LoadFromBytes(BmpFile(TwentyFourBit(true)));
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(0, 1), PixelToColor(Blue));
    EXPECT_THROW(picture.LoadFromBytes(Bytes{'B', 'M'}), EInvalidGraphic);
}

}  // namespace
