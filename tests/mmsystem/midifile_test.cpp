#include "platform/mmsystem/midifile.h"

#include <gtest/gtest.h>

#include "tests/mmsystem/fixtures.h"

using namespace fixtures;

namespace {

Bytes Track(const Bytes& events) {
    Bytes out;
    PutTag(out, "MTrk");
    PutBe(out, static_cast<std::uint32_t>(events.size()), 4);
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

Bytes Header(int format, int tracks, int division) {
    Bytes out;
    PutTag(out, "MThd");
    PutBe(out, 6, 4);
    PutBe(out, static_cast<std::uint32_t>(format), 2);
    PutBe(out, static_cast<std::uint32_t>(tracks), 2);
    PutBe(out, static_cast<std::uint32_t>(division), 2);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Format 1: a tempo map in the first track (120 bpm, then 240 bpm from tick
// 96), notes with running status and a sysex in the second, ending at tick 192.
Bytes TwoTrackFile() {
    const Bytes tempo = Join({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, {0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90},
                              kEnd});
    const Bytes notes = Join({{0x00, 0xF0, 0x02, 0x7E, 0xF7}, {0x00, 0x90, 60, 100, 0x60, 60, 0},
                              {0x60, 0xB0, 7, 100}, kEnd});
    return Join({Header(1, 2, 96), Track(tempo), Track(notes)});
}

TEST(ReadMidiFile, ChecksAndMapsTime) {
    const Bytes two = TwoTrackFile();
    const Bytes plain = Smf(4);
    const Bytes wrapped = Rmid(plain);
    Bytes unknownChunk = Join({Header(0, 1, 96), Bytes{'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2}, Track(kEnd)});
    const struct {
        const char* name;
        const Bytes& bytes;
        std::uint32_t lastTick, lengthMs;
    } cases[] = {
        {"plain, one track", plain, 4 * 96, 2000},
        {"in a RIFF RMID container", wrapped, 4 * 96, 2000},
        {"format 1 with a tempo change", two, 192, 750},
        {"an unknown chunk before the track", unknownChunk, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = ReadMidiFile(c.bytes);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->lastTick, c.lastTick);
        EXPECT_EQ(file->LengthMs(), c.lengthMs);
        EXPECT_TRUE(file->smf.data() >= c.bytes.data() && file->smf.data() < c.bytes.data() + c.bytes.size());
        EXPECT_TRUE(std::equal(file->smf.begin(), file->smf.begin() + 4, "MThd"));
    }
    const auto file = ReadMidiFile(two);
    ASSERT_TRUE(file.has_value());
    const std::pair<std::uint32_t, std::uint32_t> ticksAt[] = {{0, 0}, {250, 48}, {500, 96}, {625, 144}, {750, 192}};
    for (const auto& [ms, tick] : ticksAt) EXPECT_EQ(file->TickAt(ms), tick) << ms << " ms";
}

TEST(ReadMidiFile, SmpteDivisionCountsFramesPerSecond) {
    // 25 frames of 40 ticks: 1000 ticks per second.
    const Bytes file = Join({Header(0, 1, 0xE728), Track(Join({{0x00, 0x90, 60, 100}, {0x87, 0x68, 0x80, 60, 0},
                                                                kEnd}))});
    const auto read = ReadMidiFile(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->lastTick, 1000u);
    EXPECT_EQ(read->LengthMs(), 1000u);
    EXPECT_EQ(read->TickAt(400), 400u);
}

TEST(ReadMidiFile, RejectsDamagedFiles) {
    const Bytes good = Smf(2);
    Bytes trackTooLong = good;
    trackTooLong[21] += 1;   // low byte of the track's size
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header only, cut short", Bytes(good.begin(), good.begin() + 12)},
        {"no MThd", Join({Bytes{'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, Track(kEnd)})},
        {"format 2", Join({Header(2, 1, 96), Track(kEnd)})},
        {"format 0 with two tracks", Join({Header(0, 2, 96), Track(kEnd), Track(kEnd)})},
        {"no tracks", Header(1, 0, 96)},
        {"division zero", Join({Header(0, 1, 0), Track(kEnd)})},
        {"SMPTE with 23 frames", Join({Header(0, 1, 0xE928), Track(kEnd)})},
        {"track size past the end", trackTooLong},
        {"fewer tracks than declared", Join({Header(1, 3, 96), Track(kEnd), Track(kEnd)})},
        {"delta of five bytes", Join({Header(0, 1, 96), Track(Join({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}, kEnd}))})},
        {"running status with nothing before", Join({Header(0, 1, 96), Track(Join({{0x00, 60, 100}, kEnd}))})},
        {"data byte with the high bit", Join({Header(0, 1, 96), Track(Join({{0x00, 0x90, 0x80, 100}, kEnd}))})},
        {"note cut off at the end", Join({Header(0, 1, 96), Track({0x00, 0x90, 60})})},
        {"meta length past the end", Join({Header(0, 1, 96), Track({0x00, 0xFF, 0x01, 0x10, 'a'})})},
        {"tempo of two bytes", Join({Header(0, 1, 96), Track(Join({{0x00, 0xFF, 0x51, 0x02, 1, 2}, kEnd}))})},
        {"tempo zero", Join({Header(0, 1, 96), Track(Join({{0x00, 0xFF, 0x51, 0x03, 0, 0, 0}, kEnd}))})},
        {"sysex past the end", Join({Header(0, 1, 96), Track({0x00, 0xF0, 0x05, 1})})},
        {"system common message", Join({Header(0, 1, 96), Track(Join({{0x00, 0xF2, 0, 0}, kEnd}))})},
        {"RMID without data", Riff("RMID", {Chunk("LIST", Bytes(4, 0))})},
        {"RMID holding no SMF", Riff("RMID", {Chunk("data", Bytes(20, 7))})},
        {"RIFF of another type", Riff("WAVE", {Chunk("data", good)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> exact(c.bytes);
        EXPECT_FALSE(ReadMidiFile(exact).has_value());
    }
}

}  // namespace
