#pragma once
// Walks the chunks of a RIFF form without reading past the bytes given.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint16_t ReadLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline bool HasTag(std::span<const std::uint8_t> bytes, std::string_view tag) {
    return bytes.size() >= tag.size() &&
           std::string_view(reinterpret_cast<const char*>(bytes.data()), tag.size()) == tag;
}

struct RiffChunk {
    std::string_view id;
    std::span<const std::uint8_t> body;
};

// The chunks of a form's body (after its form type). Next() gives none at
// the end, and sets damaged when a chunk claims more bytes than there are.
class RiffChunks {
public:
    explicit RiffChunks(std::span<const std::uint8_t> body) : FRest(body) {}

    std::optional<RiffChunk> Next() {
        if (FRest.size() < 8) {
            FDamaged = !FRest.empty();
            return std::nullopt;
        }
        const std::uint32_t size = ReadLe32(FRest.data() + 4);
        if (size > FRest.size() - 8) {
            FDamaged = true;
            return std::nullopt;
        }
        RiffChunk chunk{std::string_view(reinterpret_cast<const char*>(FRest.data()), 4),
                        FRest.subspan(8, size)};
        // Chunks start on even offsets; a missing pad byte at the very end is tolerated.
        const std::size_t advance = std::min<std::size_t>(FRest.size(), 8 + std::size_t{size} + (size & 1));
        FRest = FRest.subspan(advance);
        return chunk;
    }
    bool Damaged() const { return FDamaged; }

private:
    std::span<const std::uint8_t> FRest;
    bool FDamaged = false;
};

// The body of a RIFF form of the given type (after "RIFF", size and type),
// bounded by the RIFF size; none if the header is wrong or the size is past the end.
inline std::optional<std::span<const std::uint8_t>> RiffForm(std::span<const std::uint8_t> bytes,
                                                             std::string_view formType) {
    if (bytes.size() < 12 || !HasTag(bytes, "RIFF") || !HasTag(bytes.subspan(8), formType))
        return std::nullopt;
    const std::uint32_t size = ReadLe32(bytes.data() + 4);
    if (size < 4 || size > bytes.size() - 8) return std::nullopt;
    return bytes.subspan(12, size - 4);
}
