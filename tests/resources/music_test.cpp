#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/resources/readers.h"

using namespace ResTest;

namespace {

struct TTrackSummary {
  std::uint32_t EndTick = 0;
  int NoteOns = 0, Programs = 0;
};

struct TSong {
  unsigned Format = 0, Division = 0;
  std::vector<TTrackSummary> Tracks;
  std::map<std::uint32_t, std::uint32_t> Tempo;  // tick -> microseconds a quarter
  std::uint32_t LastNoteOff = 0;
  double Seconds() const {
    std::uint32_t end = 0;
    for (const auto& t : Tracks) end = std::max(end, t.EndTick);
    double s = 0, tick = 0, us = 500000;
    for (const auto& [at, value] : Tempo) {
      s += (at - tick) * us / Division / 1e6;
      tick = at, us = value;
    }
    return s + (end - tick) * us / Division / 1e6;
  }
};

std::uint32_t VarLen(const TBytes& b, size_t& p, size_t end) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) throw std::runtime_error("number runs past the track");
    const std::uint8_t c = b[p++];
    v = v << 7 | (c & 0x7F);
    if (!(c & 0x80)) return v;
  }
  throw std::runtime_error("number longer than four bytes");
}

// Walks every event of every track; notes must be switched off again.
TSong ReadSmf(const TBytes& b, size_t at, size_t size) {
  const size_t stop = at + size;
  if (size < 14 || std::string(b.begin() + long(at), b.begin() + long(at + 4)) != "MThd" || Be(b, at + 4, 4) != 6)
    throw std::runtime_error("no MThd");
  TSong song{Be(b, at + 8, 2), Be(b, at + 12, 2), {}, {}, 0};
  const unsigned tracks = Be(b, at + 10, 2);
  if (song.Division == 0 || song.Division & 0x8000) throw std::runtime_error("division must be ticks a quarter");
  size_t p = at + 14;
  for (unsigned t = 0; t < tracks; ++t) {
    if (p + 8 > stop || std::string(b.begin() + long(p), b.begin() + long(p + 4)) != "MTrk")
      throw std::runtime_error("missing MTrk");
    const size_t end = p + 8 + Be(b, p + 4, 4);
    if (end > stop) throw std::runtime_error("track runs past the file");
    p += 8;
    TTrackSummary summary;
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    std::map<int, int> sounding;  // channel*128+key -> count
    bool ended = false;
    while (p < end) {
      if (ended) throw std::runtime_error("events after end of track");
      tick += VarLen(b, p, end);
      if (p >= end) throw std::runtime_error("event missing");
      if (b[p] & 0x80) status = b[p++];
      if (status == 0xFF) {
        if (p >= end) throw std::runtime_error("meta type missing");
        const std::uint8_t type = b[p++];
        const std::uint32_t len = VarLen(b, p, end);
        if (p + len > end) throw std::runtime_error("meta event runs past the track");
        if (type == 0x51) song.Tempo[tick] = Be(b, p, 3);
        if (type == 0x2F) ended = true, summary.EndTick = tick;
        p += len;
        status = 0;
        continue;
      }
      if (status < 0x80 || status == 0xF0 || status == 0xF7) throw std::runtime_error("unexpected status");
      const unsigned kind = status & 0xF0, channel = status & 0x0F;
      const size_t n = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (p + n > end) throw std::runtime_error("channel event runs past the track");
      if (b[p] & 0x80 || (n == 2 && b[p + 1] & 0x80)) throw std::runtime_error("data byte above 127");
      const int key = int(channel * 128 + b[p]);
      if (kind == 0x90 && b[p + 1] > 0) {
        ++sounding[key], ++summary.NoteOns;
      } else if (kind == 0x80 || kind == 0x90) {
        if (sounding[key]-- <= 0) throw std::runtime_error("note off without note on");
        song.LastNoteOff = std::max(song.LastNoteOff, tick);
      }
      summary.Programs += kind == 0xC0;
      p += n;
    }
    if (!ended) throw std::runtime_error("track without end-of-track event");
    for (const auto& [key, count] : sounding)
      if (count) throw std::runtime_error("note left sounding");
    song.Tracks.push_back(summary);
  }
  if (p != stop) throw std::runtime_error("bytes after the last track");
  return song;
}

class Music : public testing::Test {
protected:
  TBytes File = ReadResource("Music.rmi");
};

TEST_F(Music, IsARiffRmidHoldingOneStandardMidiFile) {
  const std::vector<TChunkInfo> chunks = RiffChunks(File, "RMID");
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].Tag, "data");
  const TSong song = ReadSmf(File, chunks[0].Offset, chunks[0].Size);
  EXPECT_LE(song.Format, 1u);
  EXPECT_GE(song.Tracks.size(), 2u);
}

TEST_F(Music, PlaysHalfAMinuteToAMinuteOfGeneralMidi) {
  const TChunkInfo data = RiffChunks(File, "RMID")[0];
  const TSong song = ReadSmf(File, data.Offset, data.Size);
  EXPECT_GE(song.Seconds(), 30.0);
  EXPECT_LE(song.Seconds(), 60.0);
  int notes = 0, programs = 0;
  for (const auto& t : song.Tracks) notes += t.NoteOns, programs += t.Programs;
  EXPECT_GT(notes, 200);
  EXPECT_GE(programs, 3) << "instruments chosen, not left to chance";
}

// For a seamless repeat every track ends together on a bar line, and no
// note hangs over the end.
TEST_F(Music, EndsOnABarLineWithEveryTrack) {
  const TChunkInfo data = RiffChunks(File, "RMID")[0];
  const TSong song = ReadSmf(File, data.Offset, data.Size);
  const std::uint32_t end = song.Tracks[0].EndTick;
  for (const auto& t : song.Tracks) EXPECT_EQ(t.EndTick, end);
  EXPECT_EQ(end % (4 * song.Division), 0u);
  EXPECT_LE(song.LastNoteOff, end);
}

TEST(MidiReader, RejectsDamagedFiles) {
  const TBytes good = ReadResource("Music.rmi");
  const TChunkInfo data = RiffChunks(good, "RMID")[0];
  TBytes cut = good;
  cut.resize(data.Offset + data.Size - 3);  // end-of-track lost
  EXPECT_THROW(ReadSmf(cut, data.Offset, data.Size - 3), std::runtime_error);
  TBytes wrongSize = good;
  wrongSize[4] ^= 1;
  EXPECT_THROW(RiffChunks(wrongSize, "RMID"), std::runtime_error);
}

}  // namespace
