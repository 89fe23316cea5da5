#include "resourcestream.h"

#include "exceptions.h"
#include "platform/windows/resources.h"

namespace Classes {

TResourceStream::TResourceStream(HINSTANCE instance, const System::AnsiString& resName, const char* resType) {
    const ResourceData resource = FindModuleResource(instance, resType, resName.c_str());
    if (!resource.found) throw EResNotFound("Resource " + resName + " not found");
    // Never written through: Write refuses.
    SetPointer(const_cast<unsigned char*>(resource.bytes.data()), static_cast<std::int64_t>(resource.bytes.size()));
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
    throw EStreamError("Stream write error: a resource is read-only");
}

}  // namespace Classes
