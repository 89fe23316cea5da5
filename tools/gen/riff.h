#pragma once
// RIFF containers and the two formats built on them: WAVE sounds and
// Standard MIDI Files wrapped as RMID.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/bytes.h"

namespace Gen {

struct TChunk {
  std::string Tag;
  TByteVector Data;  // a pad byte follows odd-sized data in the file
};

// "RIFF", size, form type, then the chunks in order.
TByteVector Riff(const std::string& form, const std::vector<TChunk>& chunks);
// A "LIST" chunk of the given list type holding sub-chunks.
TChunk List(const std::string& type, const std::vector<TChunk>& chunks);

struct TWaveFormat {
  unsigned Channels = 1, Rate = 11025, Bits = 8;
};
// PCM WAVE: "fmt " (16 bytes), "data", then the trailing chunks.
TByteVector Wave(const TWaveFormat& format, const TByteVector& samples, const std::vector<TChunk>& trailing);

struct TMidiEvent {
  std::uint32_t Tick = 0;
  std::vector<std::uint8_t> Bytes;  // status byte first; meta events start with 0xFF
};
struct TMidiTrack {
  std::vector<TMidiEvent> Events;  // any order; sorted by tick when written
  std::uint32_t EndTick = 0;       // where the end-of-track event goes, at the earliest
};
// Format 1 Standard MIDI File. At equal ticks note-offs come before other
// events so a note ending where the next begins does not cut it off.
TByteVector Smf(unsigned division, const std::vector<TMidiTrack>& tracks);

}  // namespace Gen
