#include "classregistry.h"

#include <deque>

#include "platform/classes/startuptable.h"

namespace Classes {

// A deque: entries handed out stay where they are when others are added.
namespace {

std::deque<TRegisteredClass>& Registry() { return StartupTable<std::deque<TRegisteredClass>>(); }

}  // namespace

void RegisterClassEntry(const TRegisteredClass& entry) {
    if (const TRegisteredClass* existing = GetClass(entry.Info->Name())) {
        if (existing->Info->Type() == entry.Info->Type()) return;
        throw EComponentError("A class named " + entry.Info->Name() + " already exists");
    }
    Registry().push_back(entry);
}

const TRegisteredClass* GetClass(const System::AnsiString& name) {
    for (const TRegisteredClass& entry : Registry())
        if (SameText(entry.Info->Name(), name)) return &entry;
    return nullptr;
}

const TRegisteredClass& FindClass(const System::AnsiString& name) {
    if (const TRegisteredClass* entry = GetClass(name)) return *entry;
    throw EClassNotFound("Class " + name + " not found");
}

}  // namespace Classes
