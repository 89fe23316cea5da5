// Any bytes: the reader either builds the form or raises an exception of
// the class library; it never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formfixture.h"
#include "platform/system/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        ReadForm(std::vector<unsigned char>(data, data + size));
    } catch (const System::Exception&) {
    }
    return 0;
}
