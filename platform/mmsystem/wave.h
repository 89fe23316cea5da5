#pragma once
// Reads the PCM sound out of a RIFF WAVE image without trusting any size in it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct WaveSound {
    int channels = 0;          // 1 or 2
    int sampleRate = 0;        // frames per second
    int bitsPerSample = 0;     // 8 (unsigned) or 16 (signed, little-endian)
    std::span<const std::uint8_t> samples;   // whole frames, inside the image
};

// sndPlaySoundA refuses an image whose header declares more than this.
inline constexpr std::size_t kMaxWaveImageBytes = std::size_t{64} << 20;

// The image's own length as its RIFF header gives it, or none when the
// first eight bytes are no RIFF header. Reads the four bytes of the tag,
// and four more only when they are "RIFF".
std::optional<std::size_t> RiffImageLength(const std::uint8_t* image);

// True when the sizes that a RIFF image declares, of the whole and of each
// chunk, fit within these bytes, so sndPlaySoundA, which believes them, reads
// nothing beyond. Bytes that are no RIFF image declare nothing and fit; the
// service compares a four-byte tag, so fewer bytes need zeros after them.
bool RiffSizesFit(std::span<const std::uint8_t> image);

// None for anything but a well-formed PCM WAVE image of at most size bytes.
std::optional<WaveSound> ParseWave(std::span<const std::uint8_t> image);
