#include "platform/mmsystem/midifile.h"

#include <algorithm>
#include <cmath>

#include "platform/mmsystem/riff.h"

namespace {

std::uint32_t ReadBe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}
int ReadBe16(const std::uint8_t* p) { return p[0] << 8 | p[1]; }

// A cursor over one track's bytes; every read is checked.
class TrackReader {
public:
    explicit TrackReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
    bool AtEnd() const { return FPos >= FBytes.size(); }
    std::optional<std::uint8_t> Byte() {
        if (AtEnd()) return std::nullopt;
        return FBytes[FPos++];
    }
    std::optional<std::uint8_t> Peek() const {
        if (AtEnd()) return std::nullopt;
        return FBytes[FPos];
    }
    // Variable-length quantity: at most four bytes.
    std::optional<std::uint32_t> Vlq() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto b = Byte();
            if (!b) return std::nullopt;
            value = value << 7 | (*b & 0x7F);
            if (!(*b & 0x80)) return value;
        }
        return std::nullopt;
    }
    std::optional<std::span<const std::uint8_t>> Take(std::uint32_t count) {
        if (count > FBytes.size() - FPos) return std::nullopt;
        const auto part = FBytes.subspan(FPos, count);
        FPos += count;
        return part;
    }

private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FPos = 0;
};

int ChannelDataBytes(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Walks one track; false when an event is damaged.
bool ReadTrack(std::span<const std::uint8_t> bytes, MidiFile& file) {
    TrackReader in(bytes);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!in.AtEnd()) {
        const auto delta = in.Vlq();
        if (!delta) return false;
        tick += *delta;
        if (tick > UINT32_MAX) return false;
        const auto first = in.Peek();
        if (!first) return false;
        std::uint8_t status;
        if (*first & 0x80) {
            status = *in.Byte();
        } else {
            if (!running) return false;
            status = running;
        }
        if (status < 0xF0) {
            running = status;
            for (int i = 0; i < ChannelDataBytes(status); ++i) {
                const auto data = in.Byte();
                if (!data || (*data & 0x80)) return false;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            const auto length = in.Vlq();
            if (!length || !in.Take(*length)) return false;
        } else if (status == 0xFF) {
            running = 0;
            const auto type = in.Byte();
            const auto length = type ? in.Vlq() : std::nullopt;
            const auto data = length ? in.Take(*length) : std::nullopt;
            if (!data) return false;
            if (*type == 0x51) {
                if (data->size() != 3) return false;
                const std::uint32_t micros = (*data)[0] << 16 | (*data)[1] << 8 | (*data)[2];
                if (micros == 0) return false;
                file.tempi.push_back({static_cast<std::uint32_t>(tick), micros});
            } else if (*type == 0x2F) {
                break;
            }
        } else {
            return false;   // system real-time and common messages do not belong in a file
        }
    }
    file.lastTick = std::max(file.lastTick, static_cast<std::uint32_t>(tick));
    return true;
}

std::optional<MidiFile> ReadSmf(std::span<const std::uint8_t> smf) {
    if (smf.size() < 14 || !HasTag(smf, "MThd")) return std::nullopt;
    const std::uint32_t headerSize = ReadBe32(smf.data() + 4);
    if (headerSize < 6 || headerSize > smf.size() - 8) return std::nullopt;
    const int format = ReadBe16(smf.data() + 8);
    const int tracks = ReadBe16(smf.data() + 10);
    const int division = ReadBe16(smf.data() + 12);
    if (format > 1 || tracks < 1 || (format == 0 && tracks != 1)) return std::nullopt;
    if (division & 0x8000) {
        const int fps = -static_cast<std::int8_t>(division >> 8);
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || (division & 0xFF) == 0) return std::nullopt;
    } else if (division == 0) {
        return std::nullopt;
    }
    MidiFile file;
    file.smf = smf;
    file.division = division;
    std::span<const std::uint8_t> rest = smf.subspan(8 + headerSize);
    int found = 0;
    while (found < tracks) {
        if (rest.size() < 8) return std::nullopt;
        const std::uint32_t size = ReadBe32(rest.data() + 4);
        if (size > rest.size() - 8) return std::nullopt;
        if (HasTag(rest, "MTrk")) {
            if (!ReadTrack(rest.subspan(8, size), file)) return std::nullopt;
            ++found;
        }
        rest = rest.subspan(8 + size);
    }
    std::stable_sort(file.tempi.begin(), file.tempi.end(),
                     [](const MidiFile::Tempo& a, const MidiFile::Tempo& b) { return a.tick < b.tick; });
    if (file.tempi.empty() || file.tempi.front().tick != 0) file.tempi.insert(file.tempi.begin(), MidiFile::Tempo{});
    return file;
}

// Ticks per second for SMPTE division; 29 stands for 29.97 frames.
double SmpteTicksPerSecond(int division) {
    const int fps = -static_cast<std::int8_t>(division >> 8);
    return (fps == 29 ? 29.97 : fps) * (division & 0xFF);
}

}  // namespace

std::uint32_t MidiFile::TickAt(std::uint32_t ms) const {
    if (division & 0x8000) return static_cast<std::uint32_t>(std::lround(ms * SmpteTicksPerSecond(division) / 1000.0));
    double elapsedMs = 0;
    for (std::size_t i = 0; i < tempi.size(); ++i) {
        const double msPerTick = tempi[i].microsPerQuarter / 1000.0 / division;
        const bool last = i + 1 == tempi.size();
        const double segmentMs = last ? 0 : (tempi[i + 1].tick - tempi[i].tick) * msPerTick;
        if (last || elapsedMs + segmentMs > ms)
            return tempi[i].tick + static_cast<std::uint32_t>(std::lround((ms - elapsedMs) / msPerTick));
        elapsedMs += segmentMs;
    }
    return 0;
}

std::uint32_t MidiFile::LengthMs() const {
    if (division & 0x8000) return static_cast<std::uint32_t>(std::lround(lastTick * 1000.0 / SmpteTicksPerSecond(division)));
    double ms = 0;
    for (std::size_t i = 0; i < tempi.size() && tempi[i].tick < lastTick; ++i) {
        const std::uint32_t end = i + 1 < tempi.size() ? std::min(tempi[i + 1].tick, lastTick) : lastTick;
        ms += (end - tempi[i].tick) * (tempi[i].microsPerQuarter / 1000.0 / division);
    }
    return static_cast<std::uint32_t>(std::lround(ms));
}

std::optional<MidiFile> ReadMidiFile(std::span<const std::uint8_t> bytes) {
    if (!HasTag(bytes, "RIFF")) return ReadSmf(bytes);
    const auto body = RiffForm(bytes, "RMID");
    if (!body) return std::nullopt;
    RiffChunks chunks(*body);
    while (const auto chunk = chunks.Next())
        if (chunk->id == "data") return ReadSmf(chunk->body);
    return std::nullopt;
}
