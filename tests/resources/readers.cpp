#include "tests/resources/readers.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ResTest {

namespace {

void Need(const TBytes& b, size_t at, size_t n) {
  if (at > b.size() || n > b.size() - at) throw std::runtime_error("file ends too early");
}

}  // namespace

TBytes ReadResource(const std::string& file) {
  std::ifstream in(std::string(FLITZ_RESOURCES_DIR) + "/" + file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file);
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Le(const TBytes& b, size_t at, int size) {
  Need(b, at, size_t(size));
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
  return v;
}

std::uint32_t Be(const TBytes& b, size_t at, int size) {
  Need(b, at, size_t(size));
  std::uint32_t v = 0;
  for (int i = 0; i < size; ++i) v = v << 8 | b[at + size_t(i)];
  return v;
}

TDib ReadDib(const TBytes& b, size_t at, int rows) {
  TDib d;
  if (Le(b, at, 4) != 40) throw std::runtime_error("not a BITMAPINFOHEADER");
  d.Width = int(Le(b, at + 4, 4));
  d.Height = int(std::int32_t(Le(b, at + 8, 4)));
  if (Le(b, at + 12, 2) != 1) throw std::runtime_error("planes must be 1");
  d.Bits = int(Le(b, at + 14, 2));
  d.Compression = Le(b, at + 16, 4);
  d.ColoursUsed = Le(b, at + 32, 4);
  if (d.Width <= 0 || d.Width > 4096 || rows <= 0 || rows > 4096) throw std::runtime_error("bad size");
  if (d.Compression != 0) throw std::runtime_error("compressed");
  size_t p = at + 40;
  if (d.Bits <= 8) {
    const std::uint32_t n = d.ColoursUsed ? d.ColoursUsed : 1u << d.Bits;
    if (n > (1u << d.Bits)) throw std::runtime_error("palette too large");
    for (std::uint32_t i = 0; i < n; ++i, p += 4) d.Palette.push_back({b.at(p + 2), b.at(p + 1), b.at(p)});
  } else if (d.Bits != 24) {
    throw std::runtime_error("unsupported depth");
  }
  const size_t stride = size_t((d.Width * d.Bits + 31) / 32 * 4);
  Need(b, p, stride * size_t(rows));
  d.Pixels.resize(size_t(d.Width) * size_t(rows));
  if (d.Bits <= 8) d.Index.resize(d.Pixels.size());
  for (int row = 0; row < rows; ++row) {
    const int y = rows - 1 - row;  // stored bottom row first
    const size_t line = p + stride * size_t(row);
    for (int x = 0; x < d.Width; ++x) {
      const size_t i = size_t(y) * d.Width + x;
      if (d.Bits == 24) {
        d.Pixels[i] = {b[line + size_t(x) * 3 + 2], b[line + size_t(x) * 3 + 1], b[line + size_t(x) * 3]};
        continue;
      }
      const int bit = x * d.Bits;
      const unsigned v = (b[line + size_t(bit / 8)] >> (8 - d.Bits - bit % 8)) & ((1u << d.Bits) - 1);
      if (v >= d.Palette.size()) throw std::runtime_error("index outside the palette");
      d.Index[i] = std::uint8_t(v);
      d.Pixels[i] = d.Palette[v];
    }
  }
  d.End = p + stride * size_t(rows);
  return d;
}

std::vector<TChunkInfo> RiffChunks(const TBytes& b, const std::string& form) {
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != form)
    throw std::runtime_error("not a RIFF " + form);
  if (Le(b, 4, 4) != b.size() - 8) throw std::runtime_error("RIFF size does not match the file");
  std::vector<TChunkInfo> chunks;
  size_t p = 12;
  while (p < b.size()) {
    Need(b, p, 8);
    TChunkInfo c{std::string(b.begin() + long(p), b.begin() + long(p + 4)), Le(b, p + 4, 4), p + 8};
    Need(b, c.Offset, c.Size);
    chunks.push_back(c);
    p = c.Offset + c.Size + (c.Size & 1);
  }
  if (p != b.size()) throw std::runtime_error("last chunk runs past the end");
  return chunks;
}

}  // namespace ResTest
