#include "tools/gen/png.h"

#include <algorithm>

namespace Gen {

namespace {

std::uint32_t Crc(const std::uint8_t* p, size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc;
}

void PngChunk(TBytes& out, const char* tag, const TByteVector& data) {
  TBytes body;
  body.Tag(tag);
  body.Append(data);
  out.Be32(std::uint32_t(data.size()));
  out.Append(body.Data());
  out.Be32(Crc(body.Data().data(), body.Size()) ^ 0xFFFFFFFFu);
}

// channels: 3 for RGB, 4 for RGBA.
TByteVector Encode(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
  TBytes raw;
  for (int y = 0; y < height; ++y) {
    raw.U8(0);
    for (int i = 0; i < width * channels; ++i) raw.U8(pixels[size_t(y) * width * channels + i]);
  }
  // zlib stream of stored blocks, at most 65535 bytes each.
  TBytes z;
  z.U8(0x78);
  z.U8(0x01);
  const TByteVector& d = raw.Data();
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(65535, d.size() - pos);
    z.U8(pos + n == d.size() ? 1 : 0);
    z.U16(unsigned(n));
    z.U16(unsigned(~n & 0xFFFF));
    z.Append(TByteVector(d.begin() + long(pos), d.begin() + long(pos + n)));
    pos += n;
  } while (pos < d.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : d) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  z.Be32((b << 16) | a);

  TBytes header;
  header.Be32(std::uint32_t(width));
  header.Be32(std::uint32_t(height));
  for (unsigned v : {8u, channels == 4 ? 6u : 2u, 0u, 0u, 0u}) header.U8(v);
  TBytes out;
  for (unsigned v : {0x89u, 0x50u, 0x4Eu, 0x47u, 0x0Du, 0x0Au, 0x1Au, 0x0Au}) out.U8(v);
  PngChunk(out, "IHDR", header.Data());
  PngChunk(out, "IDAT", z.Data());
  PngChunk(out, "IEND", {});
  return out.Take();
}

}  // namespace

TRgbImage Enlarge(const TRgbImage& image, int factor) {
  TRgbImage out{image.Width * factor, image.Height * factor, {}};
  out.Rgb.resize(size_t(out.Width) * out.Height * 3);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x)
      for (int c = 0; c < 3; ++c)
        out.Rgb[(size_t(y) * out.Width + x) * 3 + c] =
            image.Rgb[(size_t(y / factor) * image.Width + x / factor) * 3 + c];
  return out;
}

TByteVector Png(const TRgbImage& image) { return Encode(image.Width, image.Height, 3, image.Rgb); }

TByteVector Png(const TRgbaImage& image) { return Encode(image.Width, image.Height, 4, image.Rgba); }

}  // namespace Gen
