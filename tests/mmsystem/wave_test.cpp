#include "platform/mmsystem/wave.h"

#include <gtest/gtest.h>

#include "tests/mmsystem/fixtures.h"

using namespace fixtures;

namespace {

struct GoodWave {
    const char* name;
    Bytes image;
    int channels, rate, bits;
    std::size_t sampleBytes;
};

TEST(ParseWave, ReadsPcmAndSkipsChunksItDoesNotUse) {
    const Bytes mono8 = ToneSamples(1, 11025, 8, 100);
    const Bytes stereo16 = ToneSamples(2, 44100, 16, 50);
    const Bytes acid(24, 0xAA), odd(5, 0x55), fact = {0x10, 0, 0, 0};
    Bytes partialFrame = stereo16;
    partialFrame.resize(partialFrame.size() - 3);
    const GoodWave cases[] = {
        {"mono 8-bit", Riff("WAVE", {Chunk("fmt ", FmtBody(1, 1, 11025, 8)), Chunk("data", mono8)}), 1, 11025, 8,
         mono8.size()},
        {"stereo 16-bit, acid after the data",
         Riff("WAVE", {Chunk("fmt ", FmtBody(1, 2, 44100, 16)), Chunk("data", stereo16), Chunk("acid", acid)}), 2,
         44100, 16, stereo16.size()},
        {"LIST and fact around the data, an odd chunk padded",
         Riff("WAVE", {Chunk("LIST", odd), Chunk("fmt ", FmtBody(1, 1, 11025, 8)), Chunk("fact", fact),
                       Chunk("data", mono8), Chunk("LIST", odd)}),
         1, 11025, 8, mono8.size()},
        {"data before fmt", Riff("WAVE", {Chunk("data", mono8), Chunk("fmt ", FmtBody(1, 1, 22050, 8))}), 1, 22050,
         8, mono8.size()},
        {"a partial last frame is dropped",
         Riff("WAVE", {Chunk("fmt ", FmtBody(1, 2, 44100, 16)), Chunk("data", partialFrame)}), 2, 44100, 16,
         stereo16.size() - 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wave = ParseWave(c.image);
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->channels, c.channels);
        EXPECT_EQ(wave->sampleRate, c.rate);
        EXPECT_EQ(wave->bitsPerSample, c.bits);
        EXPECT_EQ(wave->samples.size(), c.sampleBytes);
        EXPECT_GE(wave->samples.data(), c.image.data());
        EXPECT_LE(wave->samples.data() + wave->samples.size(), c.image.data() + c.image.size());
        EXPECT_EQ(wave->samples[0], c.image[static_cast<std::size_t>(wave->samples.data() - c.image.data())]);
    }
}

TEST(ParseWave, RejectsDamagedImages) {
    const Bytes samples = ToneSamples(1, 11025, 8, 20);
    const Bytes good = Riff("WAVE", {Chunk("fmt ", FmtBody(1, 1, 11025, 8)), Chunk("data", samples)});
    Bytes riffTooLong = good;
    riffTooLong[4] += 1;
    Bytes dataTooLong = Riff("WAVE", {Chunk("fmt ", FmtBody(1, 1, 11025, 8)), Chunk("data", samples)});
    dataTooLong[12 + 8 + 16 + 4] += 2;   // data chunk size, past the RIFF end
    Bytes badAlign = FmtBody(1, 2, 44100, 16);
    badAlign[12] = 3;
    Bytes shortFmt = FmtBody(1, 1, 11025, 8);
    shortFmt.resize(14);
    Bytes truncatedHeader(good.begin(), good.begin() + 10);
    const auto with = [&](const Bytes& fmt) { return Riff("WAVE", {Chunk("fmt ", fmt), Chunk("data", samples)}); };
    const struct {
        const char* name;
        Bytes image;
    } cases[] = {
        {"empty", {}},
        {"truncated header", truncatedHeader},
        {"not RIFF", [&] { Bytes b = good; b[0] = 'X'; return b; }()},
        {"not WAVE", Riff("AVI ", {Chunk("fmt ", FmtBody(1, 1, 11025, 8)), Chunk("data", samples)})},
        {"RIFF size past the end", riffTooLong},
        {"chunk size past the end", dataTooLong},
        {"zero channels", with(FmtBody(1, 0, 11025, 8))},
        {"three channels", with(FmtBody(1, 3, 11025, 8))},
        {"IEEE float", with(FmtBody(3, 1, 11025, 32))},
        {"ADPCM", with(FmtBody(2, 1, 11025, 4))},
        {"24 bits", with(FmtBody(1, 1, 11025, 24))},
        {"rate zero", with(FmtBody(1, 1, 0, 8))},
        {"block align wrong", with(badAlign)},
        {"fmt too short", with(shortFmt)},
        {"no fmt", Riff("WAVE", {Chunk("data", samples)})},
        {"no data", Riff("WAVE", {Chunk("fmt ", FmtBody(1, 1, 11025, 8))})},
        {"two fmt", Riff("WAVE", {Chunk("fmt ", FmtBody(1, 1, 11025, 8)), Chunk("fmt ", FmtBody(1, 1, 11025, 8)),
                                  Chunk("data", samples)})},
        {"trailing half chunk header", [&] { Bytes b = good; b.insert(b.end(), {'a', 'b', 'c', 'd'});
                                             b[4] += 4; return b; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact-size copy, so a read past the end is caught by the sanitizer.
        const std::vector<std::uint8_t> exact(c.image);
        EXPECT_FALSE(ParseWave(exact).has_value());
    }
}

TEST(RiffImageLength, ComesFromTheHeader) {
    const Bytes image = Wave(1, 8000, 8, 10);
    EXPECT_EQ(RiffImageLength(image.data()), image.size());
    const Bytes other = {'R', 'I', 'F', 'X', 4, 0, 0, 0};
    EXPECT_FALSE(RiffImageLength(other.data()).has_value());
}

}  // namespace
