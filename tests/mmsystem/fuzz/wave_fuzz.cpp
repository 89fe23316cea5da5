#include <cstddef>
#include <cstdint>

#include "platform/mmsystem/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto wave = ParseWave({data, size});
    if (wave && !wave->samples.empty()) {
        // Touch both ends: they must lie inside the input.
        volatile std::uint8_t sink = wave->samples.front();
        sink = wave->samples.back();
        (void)sink;
    }
    return 0;
}
