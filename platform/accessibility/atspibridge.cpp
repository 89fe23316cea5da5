#include "platform/accessibility/atspibridge.h"

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/accessibility/atspitree.h"
#include "platform/accessibility/dbus.h"
#include "platform/accessibility/dbuswriter.h"
#include "platform/accessibility/registrykey.h"
#include "platform/accessibility/socketwatcher.h"
#include "platform/forms/application.h"
#include "platform/forms/messagehook.h"
#include "platform/windows/window.h"

namespace {

constexpr const char* kStatusService = "org.a11y.Bus";
constexpr const char* kStatusPath = "/org/a11y/bus";
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kCachePath = "/org/a11y/atspi/cache";
constexpr const char* kEventObject = "org.a11y.atspi.Event.Object";
constexpr const char* kEventWindow = "org.a11y.atspi.Event.Window";
// Connecting asks a few questions and waits for the answers, once.
constexpr int kCallTimeoutMs = 1000;
// A key waits this long for the screen reader to say whether it took it.
constexpr DWORD kKeyHoldMs = 100;
// Dispatched to no window: it only brings the message loop round.
constexpr UINT kWakeMessage = 0;

// X's modifier bits, as the registry reports them.
constexpr std::int16_t kShiftMask = 1, kControlMask = 4, kAltMask = 8;

bool IsInput(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_CHAR) || (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP);
}

// Without an address libdbus would start a bus of its own (autolaunch).
bool SessionBusKnown() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

class TAtspiBridge final : public TAccessibilityBridge, IAccessibleObserver, IMessageHook {
public:
    TAtspiBridge(TApplication& application, DBusConnection* session);
    ~TAtspiBridge() override;
    TAtspiBridge(const TAtspiBridge&) = delete;
    TAtspiBridge& operator=(const TAtspiBridge&) = delete;

    void AccessibleChanged(IAccessible& object, TAccessibleChange change) override;
    bool TakeMessage(const MSG& msg) override;
    void BetweenMessages() override;

private:
    struct Change {
        IAccessible* object;   // null once gone
        TAccessibleChange change;
        std::string path;      // of a gone object, for telling the bus
        int windowIndex = -1;  // of a gone window that was shown: its place among the application's children
    };
    struct HeldInput {
        MSG msg;
        DBusPendingCall* answer;   // the registry's, for a key
        DWORD sent;
        std::array<BYTE, 256> keys;   // the keyboard as it was when the message was taken
    };

    void AskStatus();
    void FollowStatus(DBusMessage* message);
    void Connect();
    void Disconnect();
    bool Pump(DBusConnection* connection);
    void Rewatch();
    void Flush();
    void Announce(IAccessible& window);
    void Withdraw(IAccessible& window);
    void ForgetTree(IAccessible& object);
    void SendStateChanges(IAccessible& object);
    void SendCache(const char* member, IAccessible* object, const std::string& path);
    // The application's children: a window at index came ("add") or went ("remove").
    void SendWindowChange(const char* detail, int index, const std::string& path);
    template <class F>
    void Send(const std::string& path, const char* interface, const char* member, const std::string& detail, int detail1,
              const char* signature, F value);
    void SendSimple(IAccessible& object, const char* interface, const char* member, const std::string& detail = "",
                    int detail1 = 0);
    void HoldKey(const MSG& msg);
    void ReleaseInput(bool all);
    void Wake();

    static DBusHandlerResult OnSessionMessage(DBusConnection*, DBusMessage* message, void* self);
    static DBusHandlerResult OnBusMessage(DBusConnection*, DBusMessage* message, void* self);
    static void OnDispatchStatus(DBusConnection*, DBusDispatchStatus status, void* self);
    static void OnStatusAnswer(DBusPendingCall* call, void* self);
    // Its message alone brings the loop round, to let out keys whose time ran out.
    static void OnHoldTimer(HWND, UINT, UINT_PTR, DWORD) {}

    TApplication& FApplication;
    DBusConnection* FSession;
    DBusConnection* FBus = nullptr;   // the accessibility bus, while a screen reader is wanted
    TAtspiTree FTree;
    bool FEnabled = false, FScreenReader = false;
    std::vector<Change> FChanges;
    std::deque<std::function<void()>> FLater;
    std::deque<HeldInput> FHeld;
    UINT_PTR FHoldTimer = 0;
    bool FKeyTaken = false;           // the last key press went to the screen reader
    std::unordered_map<const IAccessible*, int> FWindows;   // announced, with their index
    IAccessible* FFocused = nullptr;
    bool FDispatchPending = false;
    std::atomic<bool> FWoken{false};
    std::unique_ptr<TSocketWatcher> FWatcher;
};

TAtspiBridge::TAtspiBridge(TApplication& application, DBusConnection* session)
    : FApplication(application),
      FSession(session),
      FTree(application.AccessibleApplication(), [this](std::function<void()> work) { FLater.push_back(std::move(work)); }) {
    dbus_connection_set_exit_on_disconnect(FSession, FALSE);
    dbus_connection_add_filter(FSession, &OnSessionMessage, this, nullptr);
    dbus_connection_set_dispatch_status_function(FSession, &OnDispatchStatus, this, nullptr);
    // Without an error to fill, the rule goes out without waiting for the bus.
    dbus_bus_add_match(FSession,
                       "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                       "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'",
                       nullptr);
    AskStatus();
    FWatcher = std::make_unique<TSocketWatcher>([this] { Wake(); });
    FApplication.SetMessageHook(this);
    Rewatch();
}

TAtspiBridge::~TAtspiBridge() {
    FWatcher.reset();
    FApplication.SetMessageHook(nullptr);
    Disconnect();
    dbus_connection_close(FSession);
    dbus_connection_unref(FSession);
}

void TAtspiBridge::Wake() {
    FWoken = true;
    PostMessage(nullptr, kWakeMessage, 0, 0);
}

// Asked without starting the service: a session without it has no screen reader.
void TAtspiBridge::AskStatus() {
    DBusMessage* call = dbus_message_new_method_call(kStatusService, kStatusPath, DBUS_INTERFACE_PROPERTIES, "GetAll");
    if (!call) return;
    dbus_message_set_auto_start(call, FALSE);
    TDBusWriter(call).String(kStatusInterface);
    DBusPendingCall* pending = nullptr;
    if (dbus_connection_send_with_reply(FSession, call, &pending, kCallTimeoutMs) && pending) {
        dbus_pending_call_set_notify(pending, &OnStatusAnswer, this, nullptr);
        dbus_pending_call_unref(pending);
    }
    dbus_message_unref(call);
}

void TAtspiBridge::OnStatusAnswer(DBusPendingCall* call, void* self) {
    if (DBusMessage* reply = dbus_pending_call_steal_reply(call)) {
        if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN) static_cast<TAtspiBridge*>(self)->FollowStatus(reply);
        dbus_message_unref(reply);
    }
}

// The a{sv} of GetAll, or of PropertiesChanged after its interface name.
void TAtspiBridge::FollowStatus(DBusMessage* message) {
    DBusMessageIter args, dict;
    if (!dbus_message_iter_init(message, &args)) return;
    if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
        const char* interface = nullptr;
        dbus_message_iter_get_basic(&args, &interface);
        if (std::string(interface) != kStatusInterface || !dbus_message_iter_next(&args)) return;
    }
    if (dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY) return;
    for (dbus_message_iter_recurse(&args, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&dict)) {
        DBusMessageIter entry, value;
        dbus_message_iter_recurse(&dict, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        const char* name = nullptr;
        dbus_message_iter_get_basic(&entry, &name);
        if (!dbus_message_iter_next(&entry) || dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
        dbus_message_iter_recurse(&entry, &value);
        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) continue;
        dbus_bool_t flag = FALSE;
        dbus_message_iter_get_basic(&value, &flag);
        if (std::string(name) == "IsEnabled") FEnabled = flag;
        if (std::string(name) == "ScreenReaderEnabled") FScreenReader = flag;
    }
    // Not while the session bus is being read: connecting waits for answers.
    FLater.push_back([this] {
        if ((FEnabled || FScreenReader) && !FBus) Connect();
        if (!FEnabled && !FScreenReader && FBus) Disconnect();
    });
}

DBusHandlerResult TAtspiBridge::OnSessionMessage(DBusConnection*, DBusMessage* message, void* self) {
    if (dbus_message_is_signal(message, DBUS_INTERFACE_PROPERTIES, "PropertiesChanged") &&
        dbus_message_has_path(message, kStatusPath))
        static_cast<TAtspiBridge*>(self)->FollowStatus(message);
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void TAtspiBridge::OnDispatchStatus(DBusConnection*, DBusDispatchStatus status, void* self) {
    if (status != DBUS_DISPATCH_DATA_REMAINS) return;
    auto* bridge = static_cast<TAtspiBridge*>(self);
    bridge->FDispatchPending = true;
    PostMessage(nullptr, kWakeMessage, 0, 0);
}

void TAtspiBridge::Connect() {
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* call = dbus_message_new_method_call(kStatusService, kStatusPath, kStatusService, "GetAddress");
    DBusMessage* reply = call ? dbus_connection_send_with_reply_and_block(FSession, call, kCallTimeoutMs, &error) : nullptr;
    if (call) dbus_message_unref(call);
    const char* address = nullptr;
    if (reply && dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) && address && *address)
        FBus = dbus_connection_open_private(address, &error);
    if (reply) dbus_message_unref(reply);
    if (FBus && !dbus_bus_register(FBus, &error)) {
        dbus_connection_close(FBus);
        dbus_connection_unref(FBus);
        FBus = nullptr;
    }
    dbus_error_free(&error);
    if (!FBus) return;
    dbus_connection_set_exit_on_disconnect(FBus, FALSE);
    dbus_connection_set_dispatch_status_function(FBus, &OnDispatchStatus, this, nullptr);
    static const DBusObjectPathVTable kTable{nullptr, &OnBusMessage, nullptr, nullptr, nullptr, nullptr};
    dbus_connection_register_fallback(FBus, "/org/a11y/atspi", &kTable, this);
    FTree.SetBusName(dbus_bus_get_unique_name(FBus));

    call = dbus_message_new_method_call(kRegistry, kRootPath, "org.a11y.atspi.Socket", "Embed");
    if (call) {
        TDBusWriter(call).Struct([&](TDBusWriter& ref) { ref.String(dbus_bus_get_unique_name(FBus)).Path(kRootPath); });
        dbus_error_init(&error);
        if (DBusMessage* embedded = dbus_connection_send_with_reply_and_block(FBus, call, kCallTimeoutMs, &error)) {
            DBusMessageIter args, ref;
            const char* bus = nullptr;
            const char* path = nullptr;
            if (dbus_message_iter_init(embedded, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRUCT) {
                dbus_message_iter_recurse(&args, &ref);
                if (dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(&ref, &bus);
                if (dbus_message_iter_next(&ref) && dbus_message_iter_get_arg_type(&ref) == DBUS_TYPE_OBJECT_PATH)
                    dbus_message_iter_get_basic(&ref, &path);
                if (bus && path) FTree.SetDesktop(bus, path);
            }
            dbus_message_unref(embedded);
        }
        dbus_error_free(&error);
        dbus_message_unref(call);
    }
    SetAccessibleObserver(this);
    // What is shown already, and where the keyboard is, as if it happened now.
    IAccessible& root = FTree.Root();
    for (int i = 0; i < root.AccessibleChildCount(); ++i)
        if (IAccessible* window = root.AccessibleChild(i)) {
            Announce(*window);
            if (window->AccessibleStates() & asActive) SendSimple(*window, kEventWindow, "Activate");
        }
    if (FFocused) {
        SendSimple(*FFocused, kEventObject, "StateChanged", "focused", 1);
        SendSimple(*FFocused, "org.a11y.atspi.Event.Focus", "Focus");
    }
    Rewatch();
}

void TAtspiBridge::Disconnect() {
    if (!FBus) return;
    SetAccessibleObserver(nullptr);
    ReleaseInput(true);
    FChanges.clear();
    FWindows.clear();
    FFocused = nullptr;
    FTree.Clear();
    dbus_connection_close(FBus);
    dbus_connection_unref(FBus);
    FBus = nullptr;
    Rewatch();
}

DBusHandlerResult TAtspiBridge::OnBusMessage(DBusConnection* connection, DBusMessage* message, void* self) {
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    DBusMessage* reply = static_cast<TAtspiBridge*>(self)->FTree.Answer(message);
    if (!reply) return DBUS_HANDLER_RESULT_NEED_MEMORY;
    if (!dbus_message_get_no_reply(message)) dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

// False when the bus has gone.
bool TAtspiBridge::Pump(DBusConnection* connection) {
    dbus_connection_read_write(connection, 0);
    while (dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    return dbus_connection_get_is_connected(connection);
}

void TAtspiBridge::Rewatch() {
    if (!FWatcher) return;
    std::vector<pollfd> sockets;
    for (DBusConnection* connection : {FSession, FBus}) {
        int fd = -1;
        if (!connection || !dbus_connection_get_unix_fd(connection, &fd)) continue;
        const short events = static_cast<short>(POLLIN | (dbus_connection_has_messages_to_send(connection) ? POLLOUT : 0));
        sockets.push_back(pollfd{fd, events, 0});
    }
    FWatcher->Watch(std::move(sockets));
}

void TAtspiBridge::BetweenMessages() {
    const bool woken = FWoken.exchange(false);
    if (!woken && !FDispatchPending && FChanges.empty() && FLater.empty() && FHeld.empty()) return;
    FDispatchPending = false;
    if (FSession && !Pump(FSession)) {
        // No session, no screen reader: the program goes on without.
        Disconnect();
        FWatcher.reset();
        FApplication.SetMessageHook(nullptr);
        return;
    }
    if (FBus && !Pump(FBus)) Disconnect();
    while (!FLater.empty()) {
        const std::function<void()> work = std::move(FLater.front());
        FLater.pop_front();
        work();
    }
    Flush();
    ReleaseInput(false);
    Rewatch();
}

void TAtspiBridge::AccessibleChanged(IAccessible& object, TAccessibleChange change) {
    if (change != TAccessibleChange::Gone) {
        FChanges.push_back(Change{&object, change, {}});
        return;
    }
    for (Change& pending : FChanges)
        if (pending.object == &object) pending.object = nullptr;
    if (FFocused == &object) FFocused = nullptr;
    int windowIndex = -1;
    if (const auto window = FWindows.find(&object); window != FWindows.end()) {
        windowIndex = window->second;
        FWindows.erase(window);
    }
    if (std::string path = FTree.Forget(object); !path.empty())
        FChanges.push_back(Change{nullptr, change, std::move(path), windowIndex});
}

template <class F>
void TAtspiBridge::Send(const std::string& path, const char* interface, const char* member, const std::string& detail,
                        int detail1, const char* signature, F value) {
    DBusMessage* signal = dbus_message_new_signal(path.c_str(), interface, member);
    if (!signal) return;
    TDBusWriter(signal).String(detail).Int(detail1).Int(0).Variant(signature, value).Array("{sv}", [](TDBusWriter&) {});
    dbus_connection_send(FBus, signal, nullptr);
    dbus_message_unref(signal);
}

void TAtspiBridge::SendSimple(IAccessible& object, const char* interface, const char* member, const std::string& detail,
                              int detail1) {
    Send(FTree.PathOf(object), interface, member, detail, detail1, "i", [](TDBusWriter& v) { v.Int(0); });
}

void TAtspiBridge::SendCache(const char* member, IAccessible* object, const std::string& path) {
    DBusMessage* signal = dbus_message_new_signal(kCachePath, "org.a11y.atspi.Cache", member);
    if (!signal) return;
    TDBusWriter writer(signal);
    if (object)
        FTree.WriteCacheItem(writer, *object);
    else
        writer.Struct([&](TDBusWriter& ref) { ref.String(dbus_bus_get_unique_name(FBus)).Path(path); });
    dbus_connection_send(FBus, signal, nullptr);
    dbus_message_unref(signal);
}

void TAtspiBridge::SendStateChanges(IAccessible& object) {
    const std::uint64_t before = FTree.SwapStates(object);
    const std::uint64_t now = TAtspiTree::StateBits(object);
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t mask = std::uint64_t{1} << bit;
        if ((before ^ now) & mask)
            if (const char* name = TAtspiTree::StateName(bit))
                SendSimple(object, kEventObject, "StateChanged", name, (now & mask) ? 1 : 0);
    }
}

// Each object is in the cache before its parent says it has it.
void TAtspiBridge::Announce(IAccessible& window) {
    if (FWindows.count(&window)) return;
    const auto add = [&](const auto& self, IAccessible& object) -> void {
        FTree.SwapStates(object);
        if (object.AccessibleStates() & asFocused) FFocused = &object;
        SendCache("AddAccessible", &object, {});
        for (int i = 0; i < object.AccessibleChildCount(); ++i)
            if (IAccessible* child = object.AccessibleChild(i)) self(self, *child);
    };
    add(add, window);
    const int index = TAtspiTree::IndexInParent(window);
    FWindows[&window] = index;
    SendWindowChange("add", index, FTree.PathOf(window));
}

void TAtspiBridge::SendWindowChange(const char* detail, int index, const std::string& path) {
    Send(kRootPath, kEventObject, "ChildrenChanged", detail, index, "(so)",
         [&](TDBusWriter& v) { FTree.WriteReference(v, path); });
}

void TAtspiBridge::ForgetTree(IAccessible& object) {
    for (int i = 0; i < object.AccessibleChildCount(); ++i)
        if (IAccessible* child = object.AccessibleChild(i)) ForgetTree(*child);
    if (FFocused == &object) FFocused = nullptr;
    if (const std::string path = FTree.Forget(object); !path.empty()) SendCache("RemoveAccessible", nullptr, path);
}

void TAtspiBridge::Withdraw(IAccessible& window) {
    const auto found = FWindows.find(&window);
    if (found == FWindows.end()) return;
    const int index = found->second;
    FWindows.erase(found);
    SendWindowChange("remove", index, FTree.PathOf(window));
    ForgetTree(window);
}

void TAtspiBridge::Flush() {
    if (!FBus) return;
    const std::vector<Change> changes = std::move(FChanges);
    FChanges.clear();
    for (const Change& change : changes) {
        if (!change.object) {
            // A window destroyed while shown leaves the application's children as a hidden one does.
            if (change.windowIndex >= 0) SendWindowChange("remove", change.windowIndex, change.path);
            if (!change.path.empty()) SendCache("RemoveAccessible", nullptr, change.path);
            continue;
        }
        IAccessible& object = *change.object;
        switch (change.change) {
            case TAccessibleChange::Shown: Announce(object); break;
            case TAccessibleChange::Hidden: Withdraw(object); break;
            case TAccessibleChange::Activated:
                Announce(object);
                SendSimple(object, kEventWindow, "Activate");
                break;
            case TAccessibleChange::Deactivated:
                if (FTree.Known(object)) SendSimple(object, kEventWindow, "Deactivate");
                break;
            case TAccessibleChange::Focused:
                if (!FTree.Known(object)) break;
                if (FFocused && FFocused != &object) SendStateChanges(*FFocused);
                FFocused = &object;
                SendStateChanges(object);
                SendSimple(object, "org.a11y.atspi.Event.Focus", "Focus");
                continue;
            case TAccessibleChange::Name:
                if (FTree.Known(object))
                    Send(FTree.PathOf(object), kEventObject, "PropertyChange", "accessible-name", 0, "s",
                         [&](TDBusWriter& v) { v.String(object.AccessibleName().ToUtf8()); });
                break;
            case TAccessibleChange::Value:
                if (const auto range = object.AccessibleValue(); range && FTree.Known(object))
                    Send(FTree.PathOf(object), kEventObject, "PropertyChange", "accessible-value", 0, "d",
                         [&](TDBusWriter& v) { v.Double(range->current); });
                break;
            case TAccessibleChange::States:
            case TAccessibleChange::Gone: break;
        }
        if (FTree.Known(object)) SendStateChanges(object);
    }
}

bool TAtspiBridge::TakeMessage(const MSG& msg) {
    if (!FBus || !IsInput(msg.message)) return false;
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
    // What came after a held key waits behind it.
    if (!key && FHeld.empty()) return false;
    if (key)
        HoldKey(msg);
    else
        FHeld.push_back(HeldInput{msg, nullptr, 0, {}});
    GetKeyboardState(FHeld.back().keys.data());
    if (!FHoldTimer) FHoldTimer = SetTimer(nullptr, 0, kKeyHoldMs, &OnHoldTimer);
    return true;
}

// Sent, not waited for: the answer is read with the rest of the bus.
void TAtspiBridge::HoldKey(const MSG& msg) {
    DBusPendingCall* answer = nullptr;
    const std::optional<TRegistryKey> described = RegistryKey(static_cast<int>(msg.wParam), GetKeyState(VK_SHIFT) < 0);
    DBusMessage* call = described ? dbus_message_new_method_call(kRegistry, "/org/a11y/atspi/registry/deviceeventcontroller",
                                                                 "org.a11y.atspi.DeviceEventController", "NotifyListenersSync")
                                  : nullptr;
    if (call) {
        const std::int16_t modifiers = static_cast<std::int16_t>((GetKeyState(VK_SHIFT) < 0 ? kShiftMask : 0) |
                                                                 (GetKeyState(VK_CONTROL) < 0 ? kControlMask : 0) |
                                                                 (GetKeyState(VK_MENU) < 0 ? kAltMask : 0));
        TDBusWriter(call).Struct([&](TDBusWriter& event) {
            event.UInt(msg.message == WM_KEYDOWN ? 0 : 1)
                .Int(described->keysym)
                .Short(static_cast<std::int16_t>(described->keycode))
                .Short(modifiers)
                .Int(static_cast<std::int32_t>(msg.time))
                .String(described->text)
                .Bool(described->printable);
        });
        if (!dbus_connection_send_with_reply(FBus, call, &answer, static_cast<int>(kKeyHoldMs))) answer = nullptr;
        dbus_message_unref(call);
    }
    FHeld.push_back(HeldInput{msg, answer, GetTickCount(), {}});
}

// In order: a key goes once its answer came or its time ran out; a key the
// screen reader took (and the character it typed) is dropped.
void TAtspiBridge::ReleaseInput(bool all) {
    while (!FHeld.empty()) {
        HeldInput& front = FHeld.front();
        bool taken = false;
        if (DBusPendingCall* answer = front.answer) {
            if (!all && !dbus_pending_call_get_completed(answer) && GetTickCount() - front.sent < kKeyHoldMs) break;
            if (DBusMessage* reply = dbus_pending_call_get_completed(answer) ? dbus_pending_call_steal_reply(answer) : nullptr) {
                dbus_bool_t consumed = FALSE;
                if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
                    dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &consumed, DBUS_TYPE_INVALID))
                    taken = consumed;
                dbus_message_unref(reply);
            } else {
                dbus_pending_call_cancel(answer);
            }
            dbus_pending_call_unref(answer);
        }
        const MSG msg = front.msg;
        const std::array<BYTE, 256> then = front.keys;
        FHeld.pop_front();
        if (msg.message == WM_KEYDOWN) FKeyTaken = taken;
        else if (msg.message == WM_CHAR) taken = FKeyTaken;
        if (taken) continue;
        std::array<BYTE, 256> now{};
        GetKeyboardState(now.data());
        SetKeyboardState(then.data());
        DispatchMessage(&msg);
        SetKeyboardState(now.data());
    }
    if (FHeld.empty() && FHoldTimer) {
        KillTimer(nullptr, FHoldTimer);
        FHoldTimer = 0;
    }
}

}  // namespace

std::unique_ptr<TAccessibilityBridge> StartAccessibilityBridge(TApplication& application) {
    if (!SessionBusKnown()) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* session = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!session) return nullptr;
    return std::make_unique<TAtspiBridge>(application, session);
}
