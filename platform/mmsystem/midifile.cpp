#include "platform/mmsystem/midifile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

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

// Frames per second of an SMPTE division (its high byte, negated).
int SmpteFrames(int division) { return -static_cast<std::int8_t>(division >> 8); }

// Ticks per second for SMPTE division; 29 stands for 29.97 frames.
double SmpteTicksPerSecond(int division) {
    const int fps = SmpteFrames(division);
    return (fps == 29 ? 29.97 : fps) * (division & 0xFF);
}

struct Event {
    std::uint64_t tick = 0;
    std::uint8_t status = 0;
    std::uint8_t metaType = 0;               // for status 0xFF
    std::span<const std::uint8_t> data;      // channel data, or the meta or sysex body
};

// One track's events in order, each checked as it is read.
class TrackCursor {
public:
    explicit TrackCursor(std::span<const std::uint8_t> bytes) : FIn(bytes) {}
    enum Result { Read, Ended, Damaged };
    // The end of track, or the end of its bytes, ends it; what follows is not read.
    Result Next(Event& event) {
        if (FIn.AtEnd()) return Ended;
        const auto delta = FIn.Vlq();
        if (!delta) return Damaged;
        FTick += *delta;
        if (FTick > UINT32_MAX) return Damaged;
        event = Event{};
        event.tick = FTick;
        const auto first = FIn.Peek();
        if (!first) return Damaged;
        if (*first & 0x80) {
            event.status = *FIn.Byte();
        } else {
            if (!FRunning) return Damaged;
            event.status = FRunning;
        }
        if (event.status < 0xF0) {
            FRunning = event.status;
            const auto data = FIn.Take(static_cast<std::uint32_t>(ChannelDataBytes(event.status)));
            if (!data || std::any_of(data->begin(), data->end(), [](std::uint8_t b) { return b & 0x80; }))
                return Damaged;
            event.data = *data;
            return Read;
        }
        FRunning = 0;
        if (event.status == 0xFF) {
            const auto type = FIn.Byte();
            if (!type) return Damaged;
            event.metaType = *type;
        } else if (event.status != 0xF0 && event.status != 0xF7) {
            return Damaged;   // system real-time and common messages do not belong in a file
        }
        const auto length = FIn.Vlq();
        const auto data = length ? FIn.Take(*length) : std::nullopt;
        if (!data) return Damaged;
        event.data = *data;
        if (event.status == 0xFF && event.metaType == 0x51 &&
            (data->size() != 3 || ((*data)[0] | (*data)[1] | (*data)[2]) == 0))
            return Damaged;
        if (event.status == 0xFF && event.metaType == 0x2F) return Ended;
        return Read;
    }
    std::uint64_t Tick() const { return FTick; }

private:
    TrackReader FIn;
    std::uint64_t FTick = 0;
    std::uint8_t FRunning = 0;
};

void PutVlq(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (count > 1) out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

void PutBe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The merged events as one track, with the limits of a piece of music.
class Normaliser {
public:
    explicit Normaliser(MidiFile& file) : FFile(file), FSmpte(file.division & 0x8000) {
        if (FSmpte) {
            // A quarter of one second: ticks per quarter are the ticks per second.
            const int fps = SmpteFrames(file.division);
            const std::uint8_t micros[3] = {0x0F, 0x42, 0x40};   // 1,000,000
            const std::uint8_t drop[3] = {0x0F, 0x46, 0x29};     // 1,001,001: 30 frames counted as 29.97
            Put(0, 0xFF, fps == 29 ? drop : micros, 0x51);
        }
    }

    bool Add(const Event& event) {
        if (event.status == 0xFF && event.metaType == 0x51) {
            const auto& d = event.data;
            const std::uint32_t micros = static_cast<std::uint32_t>(d[0] << 16 | d[1] << 8 | d[2]);
            FFile.tempi.push_back({static_cast<std::uint32_t>(event.tick), micros});
            if (FSmpte) return true;   // the frame rate is the time
            ElapseTo(event.tick);
            FMicrosPerQuarter = micros;
            return Put(event.tick, event.status, event.data, event.metaType);
        }
        if (event.status >= 0xF0) return true;   // text, sysex and escapes play nothing here
        if ((event.status & 0xF0) == 0x90 && event.data[1] != 0) {
            if (event.tick != FNoteTick) {
                FNoteTick = event.tick;
                FNoteOns.fill(0);
            }
            if (++FNoteOns[event.status & 0x0F] > kMaxNoteOnsPerTick) return false;
        }
        return Put(event.tick, event.status, event.data);
    }

    void Finish() {
        const std::uint8_t endOfTrack[3] = {0xFF, 0x2F, 0x00};
        PutVlq(FTrack, static_cast<std::uint32_t>(FFile.lastTick - FWritten));
        FTrack.insert(FTrack.end(), endOfTrack, endOfTrack + 3);
        auto& out = FFile.smf;
        out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
        PutBe(out, static_cast<std::uint32_t>(FSmpte ? TicksPerQuarter() : FFile.division), 2);
        const std::uint8_t tag[4] = {'M', 'T', 'r', 'k'};
        out.insert(out.end(), tag, tag + 4);
        PutBe(out, static_cast<std::uint32_t>(FTrack.size()), 4);
        out.insert(out.end(), FTrack.begin(), FTrack.end());
        FTrack = {};
    }

private:
    int TicksPerQuarter() const {
        const int fps = SmpteFrames(FFile.division);
        return (fps == 29 ? 30 : fps) * (FFile.division & 0xFF);
    }

    bool Put(std::uint64_t tick, std::uint8_t status, std::span<const std::uint8_t> data, std::uint8_t metaType = 0) {
        if (++FFile.events > kMaxEvents) return false;
        ElapseTo(tick);
        const auto second = static_cast<std::uint64_t>(FMs / 1000);
        if (second != FSecond) {
            FSecond = second;
            FInSecond = 0;
        }
        if (++FInSecond > kMaxEventsPerSecond) return false;
        PutVlq(FTrack, static_cast<std::uint32_t>(tick - FWritten));
        FWritten = tick;
        FTrack.push_back(status);
        if (status == 0xFF) {
            FTrack.push_back(metaType);
            PutVlq(FTrack, static_cast<std::uint32_t>(data.size()));
        }
        FTrack.insert(FTrack.end(), data.begin(), data.end());
        return true;
    }

    // Music time at a tick no earlier than the last one.
    void ElapseTo(std::uint64_t tick) {
        const double ticks = static_cast<double>(tick - FTimedTick);
        FMs += FSmpte ? ticks * 1000.0 / SmpteTicksPerSecond(FFile.division)
                      : ticks * FMicrosPerQuarter / 1000.0 / FFile.division;
        FTimedTick = tick;
    }

    MidiFile& FFile;
    const bool FSmpte;
    std::vector<std::uint8_t> FTrack;
    std::uint64_t FWritten = 0;        // the tick of the last event written
    std::uint64_t FTimedTick = 0;
    double FMs = 0;
    std::uint32_t FMicrosPerQuarter = 500000;
    std::uint64_t FSecond = 0;
    std::size_t FInSecond = 0;
    std::uint64_t FNoteTick = 0;
    std::array<int, 16> FNoteOns{};
};

// Reads every track at once, in the order of time; at one tick, the earlier
// track's events come first, each track's in its own order.
bool ReadTracks(const std::vector<std::span<const std::uint8_t>>& tracks, MidiFile& file) {
    std::vector<TrackCursor> cursors;
    cursors.reserve(tracks.size());
    std::vector<Event> pending(tracks.size());
    using Entry = std::pair<std::uint64_t, std::size_t>;   // tick, track
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> next;
    const auto advance = [&](std::size_t track) {
        switch (cursors[track].Next(pending[track])) {
        case TrackCursor::Read: next.push({pending[track].tick, track}); return true;
        case TrackCursor::Ended:
            file.lastTick = std::max(file.lastTick, static_cast<std::uint32_t>(cursors[track].Tick()));
            return true;
        default: return false;
        }
    };
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        cursors.emplace_back(tracks[i]);
        if (!advance(i)) return false;
    }
    Normaliser out(file);
    while (!next.empty()) {
        const std::size_t track = next.top().second;
        next.pop();
        if (!out.Add(pending[track]) || !advance(track)) return false;
    }
    out.Finish();
    return true;
}

std::optional<MidiFile> ReadSmf(std::span<const std::uint8_t> smf) {
    if (smf.size() < 14 || !HasTag(smf, "MThd")) return std::nullopt;
    const std::uint32_t headerSize = ReadBe32(smf.data() + 4);
    if (headerSize < 6 || headerSize > smf.size() - 8) return std::nullopt;
    const int format = ReadBe16(smf.data() + 8);
    const int trackCount = ReadBe16(smf.data() + 10);
    const int division = ReadBe16(smf.data() + 12);
    if (format > 1 || trackCount < 1 || (format == 0 && trackCount != 1)) return std::nullopt;
    if (division & 0x8000) {
        const int fps = SmpteFrames(division);
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || (division & 0xFF) == 0) return std::nullopt;
    } else if (division == 0) {
        return std::nullopt;
    }
    std::vector<std::span<const std::uint8_t>> tracks;
    std::span<const std::uint8_t> rest = smf.subspan(8 + headerSize);
    while (tracks.size() < static_cast<std::size_t>(trackCount)) {
        if (rest.size() < 8) return std::nullopt;
        const std::uint32_t size = ReadBe32(rest.data() + 4);
        if (size > rest.size() - 8) return std::nullopt;
        if (HasTag(rest, "MTrk")) tracks.push_back(rest.subspan(8, size));
        rest = rest.subspan(8 + size);
    }
    MidiFile file;
    file.division = division;
    if (!ReadTracks(tracks, file)) return std::nullopt;
    if (file.tempi.empty() || file.tempi.front().tick != 0) file.tempi.insert(file.tempi.begin(), MidiFile::Tempo{});
    return file;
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
