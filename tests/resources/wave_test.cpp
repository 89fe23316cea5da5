#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/resources/readers.h"

using namespace ResTest;

namespace {

struct TWaveCase {
  const char* File;
  size_t Total;
  unsigned Channels, Rate, Bits;
  std::vector<std::pair<std::string, std::uint32_t>> Chunks;  // tag and size, in file order
};

class WaveFile : public testing::TestWithParam<TWaveCase> {};

TEST_P(WaveFile, HasItsLayoutAndFormat) {
  const TWaveCase& want = GetParam();
  const TBytes b = ReadResource(want.File);
  EXPECT_EQ(b.size(), want.Total);
  const std::vector<TChunkInfo> chunks = RiffChunks(b, "WAVE");
  std::vector<std::pair<std::string, std::uint32_t>> got;
  for (const TChunkInfo& c : chunks) got.emplace_back(c.Tag, c.Size);
  ASSERT_EQ(got, want.Chunks);
  const size_t fmt = chunks[0].Offset;
  EXPECT_EQ(Le(b, fmt, 2), 1u) << "PCM";
  EXPECT_EQ(Le(b, fmt + 2, 2), want.Channels);
  EXPECT_EQ(Le(b, fmt + 4, 4), want.Rate);
  const unsigned align = want.Channels * want.Bits / 8;
  EXPECT_EQ(Le(b, fmt + 8, 4), want.Rate * align) << "bytes per second";
  EXPECT_EQ(Le(b, fmt + 12, 2), align);
  EXPECT_EQ(Le(b, fmt + 14, 2), want.Bits);
}

// Clean sound: starts and ends at rest, never clips, and is not faint.
TEST_P(WaveFile, StartsAndEndsSilentWithoutClipping) {
  const TWaveCase& want = GetParam();
  const TBytes b = ReadResource(want.File);
  const TChunkInfo data = RiffChunks(b, "WAVE")[1];
  std::vector<double> v;
  for (size_t i = 0; i < data.Size; i += want.Bits / 8)
    v.push_back(want.Bits == 16 ? std::int16_t(Le(b, data.Offset + i, 2)) / 32768.0 : (b[data.Offset + i] - 128) / 128.0);
  double peak = 0, energy = 0;
  for (double s : v) peak = std::max(peak, std::abs(s)), energy += s * s;
  EXPECT_LT(peak, 0.97);
  EXPECT_GT(peak, 0.5);
  EXPECT_GT(std::sqrt(energy / double(v.size())), 0.05) << "RMS";
  const size_t edge = want.Channels * 4;  // the first and last four frames
  for (size_t i = 0; i < edge; ++i) {
    EXPECT_LT(std::abs(v[i]), 0.01) << "sample " << i;
    EXPECT_LT(std::abs(v[v.size() - 1 - i]), 0.01) << "sample " << v.size() - 1 - i << " from the end";
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, WaveFile,
                         testing::Values(TWaveCase{"Schuss.wav", 132152, 2, 44100, 16, {{"fmt ", 16}, {"data", 132076}, {"acid", 24}}},
                                         TWaveCase{"TreffSchuss.wav", 104812, 2, 44100, 16, {{"fmt ", 16}, {"data", 104736}, {"acid", 24}}},
                                         TWaveCase{"Sieger.wav", 36502, 1, 11025, 8,
                                                   {{"fmt ", 16}, {"data", 36414}, {"LIST", 24}, {"fact", 4}}}),
                         [](const auto& p) { return CaseName(p.param.File); });

TEST(VictorySound, ListHoldsACreationDateAndFactCountsTheSamples) {
  const TBytes b = ReadResource("Sieger.wav");
  const std::vector<TChunkInfo> chunks = RiffChunks(b, "WAVE");
  ASSERT_EQ(chunks.size(), 4u);
  const TChunkInfo list = chunks[2];
  EXPECT_EQ(std::string(b.begin() + long(list.Offset), b.begin() + long(list.Offset + 4)), "INFO");
  EXPECT_EQ(std::string(b.begin() + long(list.Offset + 4), b.begin() + long(list.Offset + 8)), "ICRD");
  const std::uint32_t size = Le(b, list.Offset + 8, 4);
  ASSERT_LE(8 + 4 + size + (size & 1), list.Size) << "ICRD inside its LIST";
  const std::string date(b.begin() + long(list.Offset + 12), b.begin() + long(list.Offset + 12 + size));
  EXPECT_EQ(date.back(), '\0');
  EXPECT_EQ(date.size(), 11u) << "yyyy-mm-dd";
  EXPECT_EQ(Le(b, chunks[3].Offset, 4), chunks[1].Size) << "one byte a sample";
}

TEST(ShotSounds, AcidChunkDescribesAOneShot) {
  for (const char* file : {"Schuss.wav", "TreffSchuss.wav"}) {
    const TBytes b = ReadResource(file);
    const TChunkInfo acid = RiffChunks(b, "WAVE")[2];
    EXPECT_EQ(Le(b, acid.Offset, 4) & 1, 1u) << file;
    EXPECT_EQ(Le(b, acid.Offset + 16, 2), 4u) << file << ": meter denominator";
    EXPECT_EQ(Le(b, acid.Offset + 18, 2), 4u) << file << ": meter numerator";
  }
}

}  // namespace
