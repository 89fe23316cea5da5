#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/classes/memorystream.h"
#include "platform/mmsystem/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> image(data, size);
    const auto wave = ParseWave(image);
    if (wave && !wave->samples.empty()) {
        // Touch both ends: they must lie inside the input.
        volatile std::uint8_t sink = wave->samples.front();
        sink = wave->samples.back();
        (void)sink;
    }
    // An image the wave player accepts is read by the sound service up to
    // the length its header declares: that length must lie inside. The
    // service gets the player's memory, zeros past its end included.
    std::vector<std::uint8_t> held(data, data + size);
    held.resize(size + Classes::TMemoryStream::kZeroTail);
    if (!image.empty() && RiffSizesFit(image))
        if (const auto length = RiffImageLength(held.data()); length && *length > size) std::abort();
    return 0;
}
