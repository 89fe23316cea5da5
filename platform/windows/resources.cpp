#include "platform/windows/resources.h"

#include <map>
#include <vector>

#include "platform/system/sysutils.h"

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

}  // namespace

HINSTANCE HInstance = &ProgramModule;

void RegisterModuleResources(HINSTANCE module, std::span<const ResourceEntry> entries) {
    for (const ResourceEntry& entry : entries) Table().push_back({module, entry});
}

ResourceData FindModuleResource(HINSTANCE module, const char* type, const char* name) {
    if (!type || !name) return {};
    for (const Registered& r : Table())
        if (r.module == module && System::SameText(r.entry.type, type) && System::SameText(r.entry.name, name))
            return {true, {r.entry.data, r.entry.size}};
    return {};
}
