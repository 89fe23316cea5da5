#pragma once
// Small readers for the resource files, independent of the program's own
// decoders. Each throws std::runtime_error on a malformed file.
#include <cstdint>
#include <string>
#include <vector>

namespace ResTest {

using TBytes = std::vector<std::uint8_t>;

TBytes ReadResource(const std::string& file);
// "Hamster.bmp" -> "Hamster", for naming parameterised cases.
inline std::string CaseName(const std::string& file) { return file.substr(0, file.find('.')); }
std::uint32_t Le(const TBytes& b, size_t at, int size);
std::uint32_t Be(const TBytes& b, size_t at, int size);

struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

// A device-independent bitmap starting with its 40-byte info header.
struct TDib {
  int Width = 0, Height = 0, Bits = 0;  // Height as stored: positive is bottom-up
  std::uint32_t Compression = 0, ColoursUsed = 0;
  std::vector<TRgb> Palette;
  std::vector<std::uint8_t> Index;  // top row first; palette pictures only
  std::vector<TRgb> Pixels;         // top row first
  size_t End = 0;                   // offset just past the pixel rows
  TRgb At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
};
TDib ReadDib(const TBytes& b, size_t at, int rows);

struct TChunkInfo {
  std::string Tag;
  std::uint32_t Size = 0;
  size_t Offset = 0;  // of the chunk's data
};
// The chunks of a RIFF file of the given form type, in file order.
std::vector<TChunkInfo> RiffChunks(const TBytes& b, const std::string& form);

}  // namespace ResTest
