#pragma once
// The class registry stands in for the virtual constructor: the form reader
// creates a component from the class name in its record.
#include "classinfo.h"
#include "component.h"

namespace Classes {

struct TRegisteredClass {
    const TClassInfo* Info;
    TComponent* (*Create)(TComponent* owner);
    // The component as a pointer to the registered class, as Info expects it.
    void* (*Object)(TComponent* component);
};

// T has a static ClassInfo() and a constructor taking the owner. Registering
// a class twice is harmless; another class of the same name is EComponentError.
// A class registered while a window system exists is known only as long as
// that window system; one registered before any exists (at the start of the
// program) is known to all.
void RegisterClassEntry(const TRegisteredClass& entry);
template <class T>
TRegisteredClass ClassEntry() {
    static_assert(std::is_base_of_v<TComponent, T>);
    return {&T::ClassInfo(), [](TComponent* owner) -> TComponent* { return new T(owner); },
            [](TComponent* component) -> void* { return static_cast<T*>(component); }};
}
template <class T>
void RegisterClass() {
    RegisterClassEntry(ClassEntry<T>());
}

// By name, letter case ignored. FindClass raises EClassNotFound; GetClass gives null.
const TRegisteredClass& FindClass(const System::AnsiString& name);
const TRegisteredClass* GetClass(const System::AnsiString& name);

}  // namespace Classes
