#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/resources/readers.h"

using namespace ResTest;

namespace {

// One-image .ico or .cur: the directory, then a DIB of twice the height
// holding the XOR image and below it the AND mask.
struct TIconFile {
  unsigned Type = 0, Width = 0, Height = 0, Colours = 0, HotX = 0, HotY = 0;
  TDib Image;
  std::vector<bool> And;  // top row first
  bool Transparent(int x, int y) const { return And[size_t(y) * Width + x]; }
};

TIconFile ReadIcon(const std::string& file) {
  const TBytes b = ReadResource(file);
  TIconFile f;
  if (Le(b, 0, 2) != 0 || Le(b, 4, 2) != 1) throw std::runtime_error("expected one image");
  f.Type = Le(b, 2, 2);
  f.Width = b.at(6);
  f.Height = b.at(7);
  f.Colours = b.at(8);
  f.HotX = Le(b, 10, 2);
  f.HotY = Le(b, 12, 2);
  const std::uint32_t size = Le(b, 14, 4), offset = Le(b, 18, 4);
  if (offset != 22 || size_t(offset) + size != b.size()) throw std::runtime_error("image bounds");
  f.Image = ReadDib(b, offset, int(f.Height));
  if (f.Image.Height != int(f.Height) * 2) throw std::runtime_error("DIB height must be doubled");
  const size_t stride = (f.Width + 31) / 32 * 4, andStart = f.Image.End;
  if (andStart + stride * f.Height != b.size()) throw std::runtime_error("AND mask size");
  f.And.resize(size_t(f.Width) * f.Height);
  for (unsigned row = 0; row < f.Height; ++row)
    for (unsigned x = 0; x < f.Width; ++x)
      f.And[size_t(f.Height - 1 - row) * f.Width + x] = (b[andStart + row * stride + x / 8] >> (7 - x % 8)) & 1;
  return f;
}

enum class TLook { Screen, Black, White, Inverted };

TLook LookAt(const TIconFile& c, int x, int y) {
  const bool white = c.Image.Index[size_t(y) * c.Width + x] == 1;
  if (c.Transparent(x, y)) return white ? TLook::Inverted : TLook::Screen;
  return white ? TLook::White : TLook::Black;
}

class SightCursor : public testing::Test {
protected:
  TIconFile C = ReadIcon("Cross.cur");
  static constexpr int HotX = 16, HotY = 14;
  static bool InPlus(int x, int y) {
    const int dx = std::abs(x - HotX), dy = std::abs(y - HotY);
    return (dy == 0 && dx <= 2) || (dx == 0 && dy <= 2);
  }
};

TEST_F(SightCursor, IsOneBit32x32WithItsHotspot) {
  EXPECT_EQ(C.Type, 2u);
  EXPECT_EQ(C.Width, 32u);
  EXPECT_EQ(C.Height, 32u);
  EXPECT_EQ(C.HotX, 16u);
  EXPECT_EQ(C.HotY, 14u);
  EXPECT_EQ(C.Image.Bits, 1);
  ASSERT_EQ(C.Image.Palette.size(), 2u);
  EXPECT_EQ(C.Image.Palette[0], (TRgb{0, 0, 0}));
  EXPECT_EQ(C.Image.Palette[1], (TRgb{255, 255, 255}));
}

TEST_F(SightCursor, InvertsASmallPlusAroundTheHotspot) {
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      EXPECT_EQ(LookAt(C, x, y) == TLook::Inverted, InPlus(x, y)) << x << "," << y;
}

TEST_F(SightCursor, WhiteLinesCrossTheWholeCursorThroughTheHotspot) {
  for (int i = 0; i < 32; ++i) {
    if (!InPlus(i, HotY)) {
      EXPECT_EQ(LookAt(C, i, HotY), TLook::White) << "row 14, column " << i;
    }
    if (!InPlus(HotX, i)) {
      EXPECT_EQ(LookAt(C, HotX, i), TLook::White) << "column 16, row " << i;
    }
  }
}

TEST_F(SightCursor, RingIsWhiteWithABlackOutlineAndAbout24By27) {
  // Off the two lines, everything drawn belongs to the ring.
  int left = 32, right = -1, top = 32, bottom = -1;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (x == HotX || y == HotY || LookAt(C, x, y) == TLook::Screen) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  EXPECT_NEAR(right - left + 1, 24, 2);
  EXPECT_NEAR(bottom - top + 1, 27, 2);
  EXPECT_NEAR((left + right) / 2.0, HotX, 1.0);
  EXPECT_NEAR((top + bottom) / 2.0, HotY, 1.0);
  // Outward from the hotspot, away from the lines: screen, black, white, black, screen.
  for (double angle = 0.4; angle < 6.28; angle += 0.785) {
    std::vector<TLook> seen;
    for (double r = 3; r < 20; r += 0.25) {
      const int x = int(std::lround(HotX + r * std::cos(angle))), y = int(std::lround(HotY + r * std::sin(angle)));
      if (x < 0 || y < 0 || x > 31 || y > 31) break;
      if (x == HotX || y == HotY) continue;
      const TLook l = LookAt(C, x, y);
      if (seen.empty() || seen.back() != l) seen.push_back(l);
    }
    const std::vector<TLook> want = {TLook::Screen, TLook::Black, TLook::White, TLook::Black, TLook::Screen};
    EXPECT_EQ(seen, want) << "ray at angle " << angle;
  }
}

TEST(MainIcon, Is16Colour32x32WithATransparentSurround) {
  const TIconFile i = ReadIcon("MainIcon.ico");
  EXPECT_EQ(i.Type, 1u);
  EXPECT_EQ(i.Width, 32u);
  EXPECT_EQ(i.Height, 32u);
  EXPECT_EQ(i.Colours, 16u);
  EXPECT_EQ(i.Image.Bits, 4);
  EXPECT_EQ(i.Image.Palette.size(), 16u);
  size_t clear = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!i.Transparent(x, y)) continue;
      ++clear;
      EXPECT_EQ(i.Image.Pixels[size_t(y) * 32 + x], (TRgb{0, 0, 0})) << "transparent pixels must not alter the screen";
    }
  EXPECT_GT(clear, 40u);
  EXPECT_LT(clear, 32u * 32u / 2);
  EXPECT_TRUE(i.Transparent(0, 0)) << "corners show the screen";
}

}  // namespace
