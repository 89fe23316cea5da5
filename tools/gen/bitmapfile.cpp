#include "tools/gen/bitmapfile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Gen {

namespace {

int BitsFor(const TIndexed& picture) {
  if (picture.Palette.size() == 2) return 1;
  if (picture.Palette.size() == 16) return 4;
  throw std::invalid_argument("palette must have 2 or 16 entries");
}

std::uint32_t Stride(int width, int bits) { return std::uint32_t((width * bits + 31) / 32 * 4); }

void InfoHeader(TBytes& out, int width, int height, int bits, std::uint32_t imageSize, unsigned colours) {
  out.U32(40);
  out.U32(std::uint32_t(width));
  out.U32(std::uint32_t(height));
  out.U16(1);
  out.U16(unsigned(bits));
  out.U32(0);  // BI_RGB
  out.U32(imageSize);
  out.U32(0);
  out.U32(0);
  out.U32(colours);
  out.U32(0);
}

void PaletteAndRows(TBytes& out, const TIndexed& picture, int bits) {
  for (const TEntry& e : picture.Palette) {
    out.U8(e[2]);
    out.U8(e[1]);
    out.U8(e[0]);
    out.U8(0);
  }
  const std::uint32_t stride = Stride(picture.Width, bits);
  for (int y = picture.Height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride);
    for (int x = 0; x < picture.Width; ++x) {
      const int bit = x * bits;
      row[size_t(bit / 8)] |= std::uint8_t(picture.At(x, y) << (8 - bits - bit % 8));
    }
    out.Append(row);
  }
}

void FileHeader(TBytes& out, std::uint32_t total, std::uint32_t offset) {
  out.Tag("BM");
  out.U32(total);
  out.U32(0);
  out.U32(offset);
}

std::uint8_t Channel(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

TByteVector Bmp24(const TRaster& picture) {
  const std::uint32_t stride = Stride(picture.Width(), 24), image = stride * std::uint32_t(picture.Height());
  TBytes out;
  FileHeader(out, 54 + image, 54);
  InfoHeader(out, picture.Width(), picture.Height(), 24, image, 0);
  for (int y = picture.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.At(x, y);
      out.U8(Channel(c.B));
      out.U8(Channel(c.G));
      out.U8(Channel(c.R));
    }
    for (std::uint32_t pad = std::uint32_t(picture.Width()) * 3; pad < stride; ++pad) out.U8(0);
  }
  return out.Take();
}

TByteVector BmpIndexed(const TIndexed& picture) {
  const int bits = BitsFor(picture);
  const std::uint32_t image = Stride(picture.Width, bits) * std::uint32_t(picture.Height);
  const std::uint32_t offset = 54 + 4 * std::uint32_t(picture.Palette.size());
  TBytes out;
  FileHeader(out, offset + image, offset);
  InfoHeader(out, picture.Width, picture.Height, bits, image, unsigned(picture.Palette.size()));
  PaletteAndRows(out, picture, bits);
  return out.Take();
}

TByteVector IconFile(const TIndexed& image, const std::vector<bool>& andMask, bool cursor, int hotX, int hotY) {
  const int bits = BitsFor(image);
  const std::uint32_t xorSize = Stride(image.Width, bits) * std::uint32_t(image.Height);
  const std::uint32_t andStride = Stride(image.Width, 1), andSize = andStride * std::uint32_t(image.Height);
  TBytes body;
  // Icon images store the XOR and AND bitmaps stacked: twice the height.
  InfoHeader(body, image.Width, image.Height * 2, bits, xorSize + andSize, 0);
  PaletteAndRows(body, image, bits);
  for (int y = image.Height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(andStride);
    for (int x = 0; x < image.Width; ++x)
      if (andMask[size_t(y) * image.Width + x]) row[size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    body.Append(row);
  }
  TBytes out;
  out.U16(0);
  out.U16(cursor ? 2 : 1);
  out.U16(1);
  out.U8(unsigned(image.Width));
  out.U8(unsigned(image.Height));
  out.U8(cursor ? 0 : unsigned(image.Palette.size()));
  out.U8(0);
  out.U16(cursor ? unsigned(hotX) : 1);
  out.U16(cursor ? unsigned(hotY) : unsigned(bits));
  out.U32(std::uint32_t(body.Size()));
  out.U32(22);
  out.Append(body.Data());
  return out.Take();
}

}  // namespace Gen
