#pragma once
// Checks a Standard MIDI File, bare or in a RIFF "RMID" container, learns
// what playing from a time needs (its tempo map), and writes what the
// synthesizer is to play: the piece as one track of format 0 timed in ticks
// per quarter note, its channel messages and tempo changes and nothing else.
// The synthesizer's own reader then never sees a form it would refuse.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Beyond these a file is no piece of music but a load the synthesizer
// cannot render in time or the memory it would take.
inline constexpr int kMaxNoteOnsPerTick = 256;              // on one channel
inline constexpr std::size_t kMaxEventsPerSecond = 4000;    // in any second of music
inline constexpr std::size_t kMaxEvents = 250'000;          // in the whole piece: about 13 MB loaded

struct MidiFile {
    std::vector<std::uint8_t> smf;       // what the synthesizer plays; ticks as in the file
    int division = 0;                    // as stored: ticks per quarter note, or SMPTE
    std::uint32_t lastTick = 0;          // the latest end of track
    std::size_t events = 0;              // in smf, end of track not counted
    struct Tempo {
        std::uint32_t tick = 0;
        std::uint32_t microsPerQuarter = 500000;
    };
    std::vector<Tempo> tempi;            // sorted by tick; the first at tick 0

    std::uint32_t TickAt(std::uint32_t ms) const;
    std::uint32_t LengthMs() const;
};

// None unless every chunk and every track's events are well-formed and the
// piece keeps within the limits above.
std::optional<MidiFile> ReadMidiFile(std::span<const std::uint8_t> bytes);
