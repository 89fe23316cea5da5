#include "platform/windows/resources.h"

#include <cctype>
#include <map>
#include <vector>

struct HINSTANCE__ {};

namespace {
HINSTANCE__ ProgramModule;

struct Registered {
    HINSTANCE module;
    ResourceEntry entry;
};

// Function-local so that registrations from static initialisers of other
// files find it constructed.
std::vector<Registered>& Table() {
    static std::vector<Registered> table;
    return table;
}

bool SameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}
}  // namespace

HINSTANCE HInstance = &ProgramModule;

void RegisterModuleResources(HINSTANCE module, std::span<const ResourceEntry> entries) {
    for (const ResourceEntry& entry : entries) Table().push_back({module, entry});
}

ResourceData FindModuleResource(HINSTANCE module, const char* type, const char* name) {
    if (!type || !name) return {};
    for (const Registered& r : Table())
        if (r.module == module && SameText(r.entry.type, type) && SameText(r.entry.name, name))
            return {true, {r.entry.data, r.entry.size}};
    return {};
}
