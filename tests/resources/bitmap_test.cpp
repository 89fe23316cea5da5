#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/resources/readers.h"

using namespace ResTest;

namespace {

const TRgb Black{0, 0, 0}, White{255, 255, 255};

struct TBitmapFile {
  TBytes Bytes;
  TDib Dib;
};

TBitmapFile ReadBitmap(const std::string& file) {
  TBitmapFile f{ReadResource(file), {}};
  if (f.Bytes.size() < 54 || f.Bytes[0] != 'B' || f.Bytes[1] != 'M') throw std::runtime_error("not a bitmap");
  const int height = int(std::int32_t(Le(f.Bytes, 22, 4)));
  f.Dib = ReadDib(f.Bytes, 14, std::abs(height));
  return f;
}

struct TFormat {
  const char* File;
  int Width, Height, Bits;
  size_t PaletteEntries;
};

class BitmapFormat : public testing::TestWithParam<TFormat> {};

TEST_P(BitmapFormat, HasItsSizeDepthAndPalette) {
  const TFormat& want = GetParam();
  const TBitmapFile f = ReadBitmap(want.File);
  EXPECT_EQ(f.Dib.Width, want.Width);
  EXPECT_EQ(f.Dib.Height, want.Height) << "bottom-up rows have a positive height";
  EXPECT_EQ(f.Dib.Bits, want.Bits);
  EXPECT_EQ(f.Dib.Compression, 0u);
  EXPECT_EQ(f.Dib.Palette.size(), want.PaletteEntries);
  EXPECT_EQ(Le(f.Bytes, 2, 4), f.Bytes.size()) << "file size field";
  EXPECT_EQ(Le(f.Bytes, 10, 4), 54 + 4 * want.PaletteEntries) << "pixel offset";
  EXPECT_EQ(f.Dib.End, f.Bytes.size()) << "nothing after the rows";
}

INSTANTIATE_TEST_SUITE_P(Resources, BitmapFormat,
                         testing::Values(TFormat{"Background.bmp", 653, 453, 24, 0},
                                         TFormat{"Hamster.bmp", 100, 77, 4, 16},
                                         TFormat{"HamsterInv.bmp", 100, 77, 4, 16},
                                         TFormat{"Tod.bmp", 100, 70, 4, 16},
                                         TFormat{"TodInv.bmp", 100, 70, 4, 16},
                                         TFormat{"HamsterPortrait.bmp", 150, 150, 4, 16},
                                         TFormat{"GlyphBeenden.bmp", 32, 16, 4, 16},
                                         TFormat{"GlyphStart.bmp", 32, 16, 4, 16},
                                         TFormat{"GlyphInfo.bmp", 32, 16, 4, 16},
                                         TFormat{"GlyphOK.bmp", 32, 16, 4, 16}),
                         [](const auto& p) { return CaseName(p.param.File); });

struct TPairCase {
  const char* Sprite;
  const char* Mask;
};

class SpriteAndMask : public testing::TestWithParam<TPairCase> {};

TEST_P(SpriteAndMask, MaskIsPureAndSpriteIsBlackOutsideIt) {
  const TDib sprite = ReadBitmap(GetParam().Sprite).Dib, mask = ReadBitmap(GetParam().Mask).Dib;
  ASSERT_EQ(sprite.Width, mask.Width);
  ASSERT_EQ(sprite.Height, mask.Height);
  size_t inside = 0, coloured = 0;
  for (int y = 0; y < mask.Height; ++y)
    for (int x = 0; x < mask.Width; ++x) {
      const TRgb m = mask.At(x, y), s = sprite.At(x, y);
      ASSERT_TRUE(m == Black || m == White) << "mask pixel " << x << "," << y;
      if (m == White) {
        ASSERT_EQ(s, Black) << "sprite must be black outside the silhouette at " << x << "," << y;
        continue;
      }
      ++inside;
      coloured += !(s == Black);
    }
  // A real picture fills most of its silhouette (outline and eyes are black).
  EXPECT_GT(inside, size_t(mask.Width * mask.Height / 4));
  EXPECT_GT(coloured, inside * 3 / 4);
}

// A click on any visible pixel, or next to it, must land on the silhouette.
TEST_P(SpriteAndMask, SilhouetteReachesAPixelBeyondThePicture) {
  const TDib sprite = ReadBitmap(GetParam().Sprite).Dib, mask = ReadBitmap(GetParam().Mask).Dib;
  for (int y = 0; y < sprite.Height; ++y)
    for (int x = 0; x < sprite.Width; ++x) {
      if (sprite.At(x, y) == Black) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= mask.Width || ny >= mask.Height) continue;
          ASSERT_EQ(mask.At(nx, ny), Black) << "visible pixel " << x << "," << y << " has a white neighbour";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, SpriteAndMask,
                         testing::Values(TPairCase{"Hamster.bmp", "HamsterInv.bmp"}, TPairCase{"Tod.bmp", "TodInv.bmp"}),
                         [](const auto& p) { return CaseName(p.param.Sprite); });

TEST(HamsterMask, OutermostRowsAndColumnsAreWhite) {
  const TDib m = ReadBitmap("HamsterInv.bmp").Dib;
  for (int x = 0; x < m.Width; ++x) {
    EXPECT_EQ(m.At(x, 0), White) << "top row, column " << x;
    EXPECT_EQ(m.At(x, m.Height - 1), White) << "bottom row, column " << x;
  }
  for (int y = 0; y < m.Height; ++y) {
    EXPECT_EQ(m.At(0, y), White) << "left column, row " << y;
    EXPECT_EQ(m.At(m.Width - 1, y), White) << "right column, row " << y;
  }
}

TEST(GraveMask, CrossReachesTheTopRowInTheMiddle) {
  const TDib m = ReadBitmap("TodInv.bmp").Dib;
  int first = -1, last = -1;
  for (int x = 0; x < m.Width; ++x)
    if (m.At(x, 0) == Black) last = x, first = first < 0 ? x : first;
  ASSERT_GE(first, 0) << "no silhouette in row 0";
  EXPECT_GT(first, m.Width / 4);
  EXPECT_LT(last, m.Width * 3 / 4);
  // The upright beam runs unbroken from the top down to the mound.
  for (int y = 0; y < m.Height; ++y) EXPECT_EQ(m.At((first + last) / 2, y), Black) << "row " << y;
}

TEST(HamsterSprite, IsDrawnInWhiteGreysAndBlack) {
  const TDib s = ReadBitmap("Hamster.bmp").Dib;
  std::map<std::uint32_t, size_t> count;
  for (const TRgb& p : s.Pixels) ++count[std::uint32_t(p.R) << 16 | p.G << 8 | p.B];
  const size_t total = s.Pixels.size();
  for (std::uint32_t c : {0xFFFFFFu, 0xC0C0C0u, 0x808080u})
    EXPECT_GT(count[c], total / 50) << std::hex << "colour " << c << " barely used";
}

TEST(Backdrop, HasPureBlackPixelsButIsNotDark) {
  const TDib b = ReadBitmap("Background.bmp").Dib;
  size_t black = 0;
  double light = 0;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < 632; ++x) {
      const TRgb p = b.At(x, y);
      black += p == Black;
      light += (p.R + p.G + p.B) / 3.0;
      colours.insert(std::uint32_t(p.R) << 16 | p.G << 8 | p.B);
    }
  const double shown = 632.0 * b.Height;
  EXPECT_GT(black, size_t(200)) << "outlines and shadows";
  EXPECT_LT(double(black), shown * 0.05);
  EXPECT_GT(light / shown, 100.0) << "a daylight scene";
  EXPECT_GT(colours.size(), size_t(5000)) << "smooth shading, not flat fills";
}

TEST(Glyphs, DisabledHalfIsGreyAndBothShareTheTransparentColour) {
  for (const char* file : {"GlyphBeenden.bmp", "GlyphStart.bmp", "GlyphInfo.bmp", "GlyphOK.bmp"}) {
    SCOPED_TRACE(file);
    const TDib g = ReadBitmap(file).Dib;
    const TRgb clear = g.At(0, g.Height - 1);  // the bottom-left pixel
    size_t normalInk = 0, disabledInk = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        normalInk += !(g.At(x, y) == clear);
        const TRgb d = g.At(16 + x, y);
        if (d == clear) continue;
        ++disabledInk;
        EXPECT_TRUE(d.R == d.G && d.G == d.B) << "disabled pixel " << x << "," << y << " is not grey";
      }
    EXPECT_GT(normalInk, size_t(30));
    EXPECT_GT(disabledInk, size_t(30));
    EXPECT_EQ(g.At(16, 15), clear) << "both halves start from the transparent colour";
  }
}

}  // namespace
