#include <cstddef>
#include <cstdint>

#include "platform/mmsystem/midifile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto file = ReadMidiFile({data, size})) {
        volatile std::uint32_t sink = file->LengthMs();
        sink = file->TickAt(sink / 2);
        (void)sink;
    }
    return 0;
}
