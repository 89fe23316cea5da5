#pragma once
// The program's accessible objects as AT-SPI names them on its bus: one
// object path per face, the application at the root path, and the answers
// to what a screen reader asks of them. Asking changes nothing: what a
// caller wants done (a press, a value) is handed to `later`, to run once
// the bus is no longer being read.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/accessibility/dbus.h"
#include "platform/controls/accessible.h"

class TDBusWriter;

class TAtspiTree {
public:
    using Later = std::function<void(std::function<void()>)>;
    TAtspiTree(IAccessible& root, Later later) : FRoot(root), FLater(std::move(later)) {}

    void SetBusName(const std::string& name) { FBusName = name; }
    // Whom the root names as its parent: the desktop.
    void SetDesktop(const std::string& busName, const std::string& path) {
        FDesktopBus = busName;
        FDesktopPath = path;
    }

    std::string PathOf(IAccessible& object);   // gives it a path when it has none
    bool Known(const IAccessible& object) const { return &object == &FRoot || FIds.count(&object) != 0; }
    IAccessible* Find(const std::string& path) const;
    // Forgets it; its path, for telling the bus.
    std::string Forget(const IAccessible& object);
    void Clear() { FIds.clear(); FObjects.clear(); FStates.clear(); }
    IAccessible& Root() const { return FRoot; }

    static int IndexInParent(const IAccessible& object);
    // AT-SPI's two words of state bits.
    static std::uint64_t StateBits(const IAccessible& object);
    // The bits of the states last reported, and keeps the new ones.
    std::uint64_t SwapStates(IAccessible& object);
    static const char* StateName(int bit);

    void WriteReference(TDBusWriter& writer, IAccessible* object);
    // The same for an object already forgotten, by the path it had.
    void WriteReference(TDBusWriter& writer, const std::string& path);
    // One entry of the cache: ((so)(so)(so)iiassusau).
    void WriteCacheItem(TDBusWriter& writer, IAccessible& object);

    // A method call on one of our paths; the reply, or null when not ours.
    DBusMessage* Answer(DBusMessage* call);

private:
    DBusMessage* AnswerAccessible(DBusMessage* call, IAccessible& object, const char* member);
    DBusMessage* AnswerComponent(DBusMessage* call, IAccessible& object, const char* member);
    DBusMessage* AnswerAction(DBusMessage* call, IAccessible& object, const char* member);
    DBusMessage* AnswerText(DBusMessage* call, IAccessible& object, const char* member);
    DBusMessage* AnswerApplication(DBusMessage* call, const char* member);
    DBusMessage* AnswerProperties(DBusMessage* call, IAccessible& object, const char* member);
    DBusMessage* AnswerCache(DBusMessage* call);
    bool WriteProperty(TDBusWriter& writer, IAccessible& object, const std::string& interface, const std::string& name);
    void WriteInterfaces(TDBusWriter& writer, const IAccessible& object) const;

    IAccessible& FRoot;
    Later FLater;
    std::string FBusName;
    std::string FDesktopBus, FDesktopPath = "/org/a11y/atspi/null";
    std::unordered_map<const IAccessible*, std::uint32_t> FIds;
    std::unordered_map<std::uint32_t, IAccessible*> FObjects;
    std::unordered_map<const IAccessible*, std::uint64_t> FStates;
    std::uint32_t FNextId = 1;
    std::int32_t FApplicationId = 0;   // the registry's number for us
};
