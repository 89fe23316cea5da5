#include "platform/mmsystem/wave.h"

#include <cstring>

#include "platform/mmsystem/riff.h"

namespace {
constexpr std::uint16_t kWaveFormatPcm = 1;
}

std::optional<std::size_t> RiffImageLength(const std::uint8_t* image) {
    if (std::memcmp(image, "RIFF", 4) != 0) return std::nullopt;
    return std::size_t{8} + ReadLe32(image + 4);
}

bool RiffSizesFit(std::span<const std::uint8_t> image) {
    if (image.size() < 4 || !HasTag(image, "RIFF")) return true;
    if (image.size() < 12) return false;
    const std::uint32_t size = ReadLe32(image.data() + 4);
    if (size < 4 || size > image.size() - 8) return false;
    RiffChunks chunks(image.subspan(12, size - 4));
    while (chunks.Next()) {
    }
    return !chunks.Damaged();
}

std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> image) {
    const auto body = RiffForm(image, "WAVE");
    if (!body) return std::nullopt;
    std::optional<WaveSound> format;
    std::optional<std::span<const std::uint8_t>> data;
    RiffChunks chunks(*body);
    while (const auto chunk = chunks.Next()) {
        if (chunk->id == "fmt ") {
            if (format || chunk->body.size() < 16) return std::nullopt;
            const std::uint8_t* p = chunk->body.data();
            const std::uint16_t tag = ReadLe16(p);
            const int channels = ReadLe16(p + 2);
            const std::uint32_t rate = ReadLe32(p + 4);
            const int blockAlign = ReadLe16(p + 12);
            const int bits = ReadLe16(p + 14);
            if (tag != kWaveFormatPcm || channels < 1 || channels > 2 || (bits != 8 && bits != 16) ||
                rate == 0 || rate > 384000 || blockAlign != channels * bits / 8)
                return std::nullopt;
            format = WaveSound{channels, static_cast<int>(rate), bits, {}};
        } else if (chunk->id == "data") {
            if (data) return std::nullopt;
            data = chunk->body;
        }
    }
    if (chunks.Damaged() || !format || !data) return std::nullopt;
    const std::size_t frameBytes = static_cast<std::size_t>(format->channels * format->bitsPerSample / 8);
    format->samples = data->first(data->size() - data->size() % frameBytes);
    return format;
}
