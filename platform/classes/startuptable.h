#pragma once
// Internal to platform/classes: a table that units fill at start-up, before
// any window system exists; each window system starts with a copy of it,
// and what is added while one exists goes with that window system.
#include <optional>

#include "platform/windows/windowsystemobject.h"

namespace Classes {

template <class T>
T& StartupTable() {
    static T startup;
    struct Copy {
        std::optional<T> value;
    };
    WindowSystem* system = WindowSystem::Current();
    if (!system) return startup;
    Copy& copy = system->Table<Copy>();
    if (!copy.value) copy.value = startup;
    return *copy.value;
}

}  // namespace Classes
