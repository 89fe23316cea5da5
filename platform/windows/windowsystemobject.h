#pragma once
// The window system as an object: made with its backend, it holds the
// windows, the queue, the timers, the input state and the cursors, and the
// window functions work on it. One exists at a time. Layers above keep their
// tables in it, so everything a program (or a test) made goes with it.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/windows/backend.h"

namespace windowsystem { struct State; }

class WindowSystem {
public:
    // Throws System::EOSError while another one exists.
    explicit WindowSystem(std::unique_ptr<Backend> backend);
    // Destroys the tables (the last made first), then the windows left,
    // without sending them anything, then the backend.
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Null when none exists.
    static WindowSystem* Current();

    // A layer's table, made on first use.
    template <class T>
    T& Table() {
        if (T* found = Existing<T>()) return *found;
        auto holder = std::make_unique<Holder<T>>();
        T& made = holder->value;
        FTables.emplace_back(std::type_index(typeid(T)), std::move(holder));
        return made;
    }
    template <class T>
    T* Existing() const {
        for (const auto& [type, table] : FTables)
            if (type == std::type_index(typeid(T))) return &static_cast<Holder<T>*>(table.get())->value;
        return nullptr;
    }

    // For the window functions.
    windowsystem::State& Internal() const { return *FState; }

private:
    struct AnyTable {
        virtual ~AnyTable() = default;
    };
    template <class T>
    struct Holder final : AnyTable {
        T value;
    };

    std::unique_ptr<windowsystem::State> FState;
    std::vector<std::pair<std::type_index, std::unique_ptr<AnyTable>>> FTables;
};

// The current window system's table of that type; null when there is no
// window system or it has none yet. For paths that only remove entries.
template <class T>
T* ExistingTable() {
    WindowSystem* system = WindowSystem::Current();
    return system ? system->Existing<T>() : nullptr;
}
// Throws System::EOSError when there is none.
WindowSystem& CurrentWindowSystem();
template <class T>
T& CurrentTable() {
    return CurrentWindowSystem().Table<T>();
}
