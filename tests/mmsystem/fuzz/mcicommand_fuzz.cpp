#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/mmsystem/mcicommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseMciCommand(text.c_str());
    return 0;
}
