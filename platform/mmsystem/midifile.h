#pragma once
// Checks a Standard MIDI File, bare or in a RIFF "RMID" container, and
// learns what playing from a time needs: its tempo map.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct MidiFile {
    std::span<const std::uint8_t> smf;   // the Standard MIDI File inside the given bytes
    int division = 0;                    // ticks per quarter note, or SMPTE as stored
    std::uint32_t lastTick = 0;          // the latest end of track
    struct Tempo {
        std::uint32_t tick = 0;
        std::uint32_t microsPerQuarter = 500000;
    };
    std::vector<Tempo> tempi;            // sorted by tick; the first at tick 0

    std::uint32_t TickAt(std::uint32_t ms) const;
    std::uint32_t LengthMs() const;
};

// None unless every chunk and every track's events are well-formed.
std::optional<MidiFile> ReadMidiFile(std::span<const std::uint8_t> bytes);
