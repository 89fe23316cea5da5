// Any text: the converter either gives the binary form or its own error
// naming a line; it never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/dfmconv/formtext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        DfmConv::ConvertFormText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.dfm", ".");
    } catch (const DfmConv::TFormTextError&) {
    }
    return 0;
}
