#pragma once
// Small sound and music images made on the spot, so every test shows the
// bytes it relies on.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void PutBe(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void PutTag(Bytes& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// A RIFF chunk; odd bodies get their pad byte.
inline Bytes Chunk(std::string_view id, const Bytes& body) {
    Bytes out;
    PutTag(out, id);
    PutLe(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
    return out;
}

inline Bytes Riff(std::string_view type, const std::vector<Bytes>& chunks) {
    Bytes body;
    PutTag(body, type);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    PutTag(out, "RIFF");
    PutLe(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes FmtBody(int tag, int channels, int rate, int bits) {
    Bytes b;
    PutLe(b, static_cast<std::uint32_t>(tag), 2);
    PutLe(b, static_cast<std::uint32_t>(channels), 2);
    PutLe(b, static_cast<std::uint32_t>(rate), 4);
    PutLe(b, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    PutLe(b, static_cast<std::uint32_t>(channels * bits / 8), 2);
    PutLe(b, static_cast<std::uint32_t>(bits), 2);
    return b;
}

// A square wave of the given length; amplitude is a fraction of full scale.
inline Bytes ToneSamples(int channels, int rate, int bits, int ms, double amplitude = 0.5) {
    Bytes out;
    const int frames = rate * ms / 1000;
    for (int f = 0; f < frames; ++f) {
        const bool high = (f / std::max(1, rate / 880)) % 2 == 0;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                out.push_back(static_cast<std::uint8_t>(128 + (high ? 1 : -1) * static_cast<int>(amplitude * 127)));
            else
                PutLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>((high ? 1 : -1) * amplitude * 32767)), 2);
        }
    }
    return out;
}

inline Bytes Wave(int channels, int rate, int bits, int ms, double amplitude = 0.5) {
    return Riff("WAVE", {Chunk("fmt ", FmtBody(1, channels, rate, bits)),
                         Chunk("data", ToneSamples(channels, rate, bits, ms, amplitude))});
}

// A format 0 Standard MIDI File: one piano note per quarter at the given
// tempo (microseconds per quarter), 96 ticks per quarter.
inline Bytes Smf(int notes, std::uint32_t microsPerQuarter = 500000) {
    Bytes track = {0x00, 0xFF, 0x51, 0x03};
    PutBe(track, microsPerQuarter, 3);
    track.insert(track.end(), {0x00, 0xC0, 0x00});   // program 0
    for (int i = 0; i < notes; ++i) {
        const std::uint8_t key = static_cast<std::uint8_t>(60 + i % 12);
        track.insert(track.end(), {0x00, 0x90, key, 0x64, 0x60, 0x80, key, 0x40});   // on, 96 ticks, off
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    Bytes out;
    PutTag(out, "MThd");
    PutBe(out, 6, 4);
    PutBe(out, 0, 2);
    PutBe(out, 1, 2);
    PutBe(out, 96, 2);
    PutTag(out, "MTrk");
    PutBe(out, static_cast<std::uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Header(int format, int tracks, int division) {
    Bytes out;
    PutTag(out, "MThd");
    PutBe(out, 6, 4);
    PutBe(out, static_cast<std::uint32_t>(format), 2);
    PutBe(out, static_cast<std::uint32_t>(tracks), 2);
    PutBe(out, static_cast<std::uint32_t>(division), 2);
    return out;
}

inline Bytes Track(const Bytes& events) {
    Bytes out;
    PutTag(out, "MTrk");
    PutBe(out, static_cast<std::uint32_t>(events.size()), 4);
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

inline Bytes EndOfTrack() { return {0x00, 0xFF, 0x2F, 0x00}; }

// Files the synthesizer's own reader refuses, each one note of half a second
// (the first in SMPTE time, the others at 120 bpm and 96 ticks a quarter).
struct OddForm {
    const char* name;
    Bytes bytes;
};
inline std::vector<OddForm> OddForms() {
    const Bytes note = Join({{0x00, 0x90, 60, 100}, {0x60, 0x80, 60, 0}, EndOfTrack()});
    const Bytes smpteNote = Join({{0x00, 0x90, 60, 100}, {0x83, 0x74, 0x80, 60, 0}, EndOfTrack()});   // 500 of 1000 a second
    Bytes longHeader = Header(0, 1, 96);
    longHeader[7] = 8;
    longHeader.insert(longHeader.end(), {0, 0});
    return {
        {"SMPTE division", Join({Header(0, 1, 0xE728), Track(smpteNote)})},
        {"an F7 escape", Join({Header(0, 1, 96), Track(Join({{0x00, 0xF7, 0x02, 0xF3, 0x01}, note}))})},
        {"a header of eight bytes", Join({longHeader, Track(note)})},
        {"an unknown chunk before the track", Join({Header(0, 1, 96), Bytes{'X', 'F', 'I', 'H', 0, 0, 0, 1, 7}, Track(note)})},
    };
}

// The shortest piece: one empty track, over at tick 0.
inline Bytes EmptyPiece() { return Join({Header(0, 1, 96), Track(EndOfTrack())}); }

inline Bytes Rmid(const Bytes& smf) { return Riff("RMID", {Chunk("data", smf)}); }

}  // namespace fixtures
