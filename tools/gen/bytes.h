#pragma once
// Byte buffer that every file writer builds on (little-endian unless Be).
#include <cstdint>
#include <string_view>
#include <vector>

namespace Gen {

using TByteVector = std::vector<std::uint8_t>;

class TBytes {
public:
  void U8(unsigned v) { FData.push_back(std::uint8_t(v)); }
  void U16(unsigned v) { U8(v); U8(v >> 8); }
  void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
  void Be16(unsigned v) { U8(v >> 8); U8(v); }
  void Be32(std::uint32_t v) { Be16(v >> 16); Be16(v & 0xFFFF); }
  void Tag(std::string_view fourcc) { for (char c : fourcc) U8(std::uint8_t(c)); }
  void Append(const TByteVector& bytes) { FData.insert(FData.end(), bytes.begin(), bytes.end()); }
  void Patch32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) FData[at + i] = std::uint8_t(v >> (8 * i));
  }
  std::size_t Size() const { return FData.size(); }
  const TByteVector& Data() const { return FData; }
  TByteVector Take() { return std::move(FData); }

private:
  TByteVector FData;
};

}  // namespace Gen
