#pragma once
#include "memorystream.h"
#include "platform/windows/wintypes.h"

namespace Classes {

// The bytes of a module resource, read-only.
class TResourceStream : public TCustomMemoryStream {
public:
    // EResNotFound ("Resource NAME not found") when the module has none.
    TResourceStream(HINSTANCE instance, const System::AnsiString& resName, const char* resType);

    // EStreamError: a resource cannot be written.
    std::int64_t Write(const void* buffer, std::int64_t count) override;
};

}  // namespace Classes
