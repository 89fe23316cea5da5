#include "platform/mmsystem/midifile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/mmsystem/fixtures.h"

using namespace fixtures;

namespace {

void PutVlqForTest(Bytes& out, std::uint32_t value) {
    Bytes groups;
    do {
        groups.insert(groups.begin(), static_cast<std::uint8_t>(value & 0x7F));
        value >>= 7;
    } while (value);
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) groups[i] |= 0x80;
    out.insert(out.end(), groups.begin(), groups.end());
}

// Format 1: a tempo map in the first track (120 bpm, then 240 bpm from tick
// 96), notes with running status and a sysex in the second, ending at tick 192.
Bytes TwoTrackFile() {
    const Bytes tempo = Join({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, {0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90},
                              EndOfTrack()});
    const Bytes notes = Join({{0x00, 0xF0, 0x02, 0x7E, 0xF7}, {0x00, 0x90, 60, 100, 0x60, 60, 0},
                              {0x60, 0xB0, 7, 100}, EndOfTrack()});
    return Join({Header(1, 2, 96), Track(tempo), Track(notes)});
}

TEST(ReadMidiFile, ChecksAndMapsTime) {
    const Bytes two = TwoTrackFile();
    const Bytes plain = Smf(4);
    const Bytes wrapped = Rmid(plain);
    Bytes unknownChunk = Join({Header(0, 1, 96), Bytes{'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2}, Track(EndOfTrack())});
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
        const auto again = ReadMidiFile(file->smf);
        ASSERT_TRUE(again.has_value()) << "what the synthesizer gets reads back";
        EXPECT_EQ(again->lastTick, c.lastTick);
        EXPECT_EQ(again->LengthMs(), c.lengthMs);
    }
    const auto file = ReadMidiFile(two);
    ASSERT_TRUE(file.has_value());
    const std::pair<std::uint32_t, std::uint32_t> ticksAt[] = {{0, 0}, {250, 48}, {500, 96}, {625, 144}, {750, 192}};
    for (const auto& [ms, tick] : ticksAt) EXPECT_EQ(file->TickAt(ms), tick) << ms << " ms";
}

// The events of a written piece, one per string: "tick status data..." in hex.
std::vector<std::string> Events(const Bytes& smf) {
    std::vector<std::string> out;
    if (smf.size() < 22) return out;
    std::size_t at = 22;
    std::uint32_t tick = 0;
    const auto byte = [&]() -> std::uint8_t { return at < smf.size() ? smf[at++] : 0xEE; };
    const auto vlq = [&] {
        std::uint32_t value = 0;
        while (at < smf.size()) {
            const std::uint8_t b = byte();
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) break;
        }
        return value;
    };
    while (at < smf.size()) {
        tick += vlq();
        const std::uint8_t status = byte();
        std::size_t length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        std::string text = std::to_string(tick);
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", status);
        text += hex;
        if (status == 0xFF) {
            std::snprintf(hex, sizeof hex, " %02X", byte());
            text += hex;
            length = vlq();
        }
        for (std::size_t i = 0; i < length && at < smf.size(); ++i) {
            std::snprintf(hex, sizeof hex, " %02X", byte());
            text += hex;
        }
        out.push_back(text);
    }
    return out;
}

// Forms the synthesizer's own reader refuses or reads otherwise; it gets
// one track of format 0 with a plain header and the notes at their times.
TEST(ReadMidiFile, WritesWhatTheSynthesizerReads) {
    const Bytes note = Join({{0x00, 0x90, 60, 100}, {0x60, 0x80, 60, 0}, EndOfTrack()});
    const std::vector<std::string> plainNote = {"0 90 3C 64", "96 80 3C 00", "96 FF 2F"};
    const auto odd = OddForms();
    const struct {
        std::string name;
        Bytes bytes;
        int division;
        std::vector<std::string> events;
    } cases[] = {
        {odd[0].name, odd[0].bytes, 1000, {"0 FF 51 0F 42 40", "0 90 3C 64", "500 80 3C 00", "500 FF 2F"}},
        {odd[1].name, odd[1].bytes, 96, plainNote},
        {odd[2].name, odd[2].bytes, 96, plainNote},
        {odd[3].name, odd[3].bytes, 96, plainNote},
        {"SMPTE at 29.97 frames", Join({Header(0, 1, 0xE350), Track(note)}), 2400,
         {"0 FF 51 0F 46 29", "0 90 3C 64", "96 80 3C 00", "96 FF 2F"}},
        {"a sysex", Join({Header(0, 1, 96), Track(Join({{0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7}, note}))}), 96, plainNote},
        {"events after the end of track", Join({Header(0, 1, 96), Track(Join({note, {0x00, 0x90, 61, 100}}))}), 96,
         plainNote},
        {"two tracks merged, the tempo kept, sysex dropped", TwoTrackFile(), 96,
         {"0 FF 51 07 A1 20", "0 90 3C 64", "96 FF 51 03 D0 90", "96 90 3C 00", "192 B0 07 64", "192 FF 2F"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = ReadMidiFile(c.bytes);
        ASSERT_TRUE(file.has_value());
        const Bytes& smf = file->smf;
        ASSERT_GE(smf.size(), 22u);
        EXPECT_EQ(Bytes(smf.begin(), smf.begin() + 12), (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1}));
        EXPECT_EQ(smf[12] << 8 | smf[13], c.division);
        EXPECT_EQ(Bytes(smf.begin() + 14, smf.begin() + 18), (Bytes{'M', 'T', 'r', 'k'}));
        EXPECT_EQ(Events(smf), c.events);
    }
}

// One more than a piece may hold, and exactly that many.
TEST(ReadMidiFile, RefusesWhatNoPieceOfMusicHolds) {
    const auto notes = [](std::size_t count, std::uint8_t status, std::uint32_t everyTicks, std::uint8_t velocity = 100) {
        Bytes events;
        for (std::size_t i = 0; i < count; ++i) {
            PutVlqForTest(events, i == 0 ? 0 : everyTicks);
            events.insert(events.end(), {status, static_cast<std::uint8_t>(i % 128), velocity});
        }
        return Join({Header(0, 1, 96), Track(Join({events, EndOfTrack()}))});
    };
    // At 96 ticks a quarter and 120 bpm: 192 ticks a second.
    const struct {
        const char* name;
        Bytes bytes;
        bool accepted;
    } cases[] = {
        {"256 note-ons at one tick on one channel", notes(kMaxNoteOnsPerTick, 0x90, 0), true},
        {"257 of them", notes(kMaxNoteOnsPerTick + 1, 0x90, 0), false},
        {"257 note-ons of velocity 0, which are note-offs", notes(kMaxNoteOnsPerTick + 1, 0x90, 0, 0), true},
        {"257 controllers at one tick", notes(kMaxNoteOnsPerTick + 1, 0xB0, 0), true},
        {"a second of music full, one tick each", notes(kMaxEventsPerSecond, 0xB0, 0), true},
        {"one event more in that second", notes(kMaxEventsPerSecond + 1, 0xB0, 0), false},
        {"the most events a piece may have", notes(kMaxEvents, 0xB0, 1), true},
        {"one more", notes(kMaxEvents + 1, 0xB0, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadMidiFile(c.bytes).has_value(), c.accepted);
    }
}

TEST(ReadMidiFile, SmpteDivisionCountsFramesPerSecond) {
    // 25 frames of 40 ticks: 1000 ticks per second.
    const Bytes file = Join({Header(0, 1, 0xE728), Track(Join({{0x00, 0x90, 60, 100}, {0x87, 0x68, 0x80, 60, 0},
                                                                EndOfTrack()}))});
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
        {"no MThd", Join({Bytes{'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, Track(EndOfTrack())})},
        {"format 2", Join({Header(2, 1, 96), Track(EndOfTrack())})},
        {"format 0 with two tracks", Join({Header(0, 2, 96), Track(EndOfTrack()), Track(EndOfTrack())})},
        {"no tracks", Header(1, 0, 96)},
        {"division zero", Join({Header(0, 1, 0), Track(EndOfTrack())})},
        {"SMPTE with 23 frames", Join({Header(0, 1, 0xE928), Track(EndOfTrack())})},
        {"track size past the end", trackTooLong},
        {"fewer tracks than declared", Join({Header(1, 3, 96), Track(EndOfTrack()), Track(EndOfTrack())})},
        {"delta of five bytes", Join({Header(0, 1, 96), Track(Join({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}, EndOfTrack()}))})},
        {"running status with nothing before", Join({Header(0, 1, 96), Track(Join({{0x00, 60, 100}, EndOfTrack()}))})},
        {"data byte with the high bit", Join({Header(0, 1, 96), Track(Join({{0x00, 0x90, 0x80, 100}, EndOfTrack()}))})},
        {"note cut off at the end", Join({Header(0, 1, 96), Track({0x00, 0x90, 60})})},
        {"meta length past the end", Join({Header(0, 1, 96), Track({0x00, 0xFF, 0x01, 0x10, 'a'})})},
        {"tempo of two bytes", Join({Header(0, 1, 96), Track(Join({{0x00, 0xFF, 0x51, 0x02, 1, 2}, EndOfTrack()}))})},
        {"tempo zero", Join({Header(0, 1, 96), Track(Join({{0x00, 0xFF, 0x51, 0x03, 0, 0, 0}, EndOfTrack()}))})},
        {"sysex past the end", Join({Header(0, 1, 96), Track({0x00, 0xF0, 0x05, 1})})},
        {"system common message", Join({Header(0, 1, 96), Track(Join({{0x00, 0xF2, 0, 0}, EndOfTrack()}))})},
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
