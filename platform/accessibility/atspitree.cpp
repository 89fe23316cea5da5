/*
 * Turns D-Bus method calls into replies that describe a tree of IAccessible objects. Answer looks
 * the object up by the path in the call and hands the call on by interface; the methods behind it
 * read arguments with Read and build replies with Reply. An object gets its number when PathOf is
 * first asked for it, mostly because a reference to it is being written, and FIds and FObjects
 * hold that pairing in both directions until Forget or Clear. Role, state, text and bounds come
 * from shared helpers, so the cache, the properties and the methods agree. Presses and new values
 * go to FLater with a path, and the object is looked up again when they run.
 */
#include "platform/accessibility/atspitree.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/accessibility/dbuswriter.h"

namespace {

// Ends in a slash because the object's number is appended directly. The numbers are digits only,
// so none can clash with the root's path, which starts the same way.
constexpr const char* kPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kCachePath = "/org/a11y/atspi/cache";
// Stands for "no object" in a reference: D-Bus does not accept an empty object path, so something
// valid has to be sent.
constexpr const char* kNullPath = "/org/a11y/atspi/null";

// Ties a role of the controls to the number and the name that go out on the bus; both come from
// one row so that GetRole and GetRoleName cannot disagree.
struct RoleName {
    TAccessibleRole role;
    std::uint32_t number;
    const char* name;
};
// RoleOf searches this by role, so the order of the rows is free, but a role an object can return
// needs a row here.
constexpr std::array kRoles{
    RoleName{TAccessibleRole::None, 0, "invalid"},          RoleName{TAccessibleRole::Application, 75, "application"},
    RoleName{TAccessibleRole::Frame, 23, "frame"},          RoleName{TAccessibleRole::Dialog, 16, "dialog"},
    RoleName{TAccessibleRole::Alert, 2, "alert"},           RoleName{TAccessibleRole::Label, 29, "label"},
    RoleName{TAccessibleRole::Entry, 79, "entry"},          RoleName{TAccessibleRole::SpinButton, 52, "spin button"},
    RoleName{TAccessibleRole::Slider, 51, "slider"},        RoleName{TAccessibleRole::PushButton, 43, "push button"},
    RoleName{TAccessibleRole::Panel, 39, "panel"},
};

// Dereferences what the search finds, so a new TAccessibleRole must be added to kRoles before any
// object returns it.
const RoleName& RoleOf(const IAccessible& object) {
    const TAccessibleRole role = object.AccessibleRole();
    return *std::find_if(kRoles.begin(), kRoles.end(), [role](const RoleName& r) { return r.role == role; });
}

// Ties one flag of AccessibleStates, a mask, to a bus state, a bit position from 0 to 63.
struct StateBit {
    unsigned ours;
    int bit;
    const char* name;
};
// One flag may feed several bits: asEnabled stands in two rows, so an enabled control reports both
// bit 8 and bit 24. A bit number must stay unique, since StateName returns the first row that has
// it.
constexpr std::array kStates{
    StateBit{asActive, 1, "active"},          StateBit{asEditable, 7, "editable"},
    StateBit{asEnabled, 8, "enabled"},        StateBit{asFocusable, 11, "focusable"},
    StateBit{asFocused, 12, "focused"},       StateBit{asHorizontal, 14, "horizontal"},
    StateBit{asModal, 16, "modal"},           StateBit{asEnabled, 24, "sensitive"},
    StateBit{asShowing, 25, "showing"},       StateBit{asSingleLine, 26, "single-line"},
    StateBit{asVisible, 30, "visible"},       StateBit{asDefault, 39, "is-default"},
};

// Any other coordinate type is treated as relative to the top-level window; see BoundsIn.
constexpr std::uint32_t kCoordScreen = 0;

// What a dialog says of itself, as its text, as a dialog on the web does:
// its title, then the labels in it that name no control, in order, one a
// line; none without such labels. A dialog that has become active is read
// as its text alone by Orca 48, and as its name and then this text by Orca
// 51, which skips its description there (the dialog is the prior object of
// its own activation) and skips labels of fewer than three words in every
// release: without the text a short line such as a score goes unheard.
// Orca 43 reads the dialog's name, long labels and description as before.
void CollectStaticText(const IAccessible& parent, std::string& text) {
    // Walks depth first, so the lines come in child order, with a nested panel's labels at the
    // panel's place among its siblings.
    for (int i = 0; i < parent.AccessibleChildCount(); ++i) {
        const IAccessible* child = parent.AccessibleChild(i);
        if (!child) continue;
        if (child->AccessibleRole() == TAccessibleRole::Label && !child->AccessibleLabelFor()) {
            const std::string line = child->AccessibleText().str();
            // The line break goes in front, so the title can later be put before the result as it
            // is: title "A" with labels "B" and "C" gives "A", "B" and "C" on three lines.
            if (!line.empty()) text += "\n" + line;
        }
        // Goes down whether or not the child gave a line itself, so labels inside panels are found
        // too.
        CollectStaticText(*child, text);
    }
}

// The text that the Text interface serves; for a dialog it is collected anew on each call, so it
// follows labels that change. Without lines the title is left out too, and the empty result makes
// HasText deny the dialog a Text interface.
System::AnsiString TextOf(const IAccessible& object) {
    if (object.AccessibleRole() != TAccessibleRole::Dialog) return object.AccessibleText();
    std::string lines;
    CollectStaticText(object, lines);
    return System::AnsiString(lines.empty() ? lines : object.AccessibleName().str() + lines);
}

// Decides whether an object offers the Text interface. WriteInterfaces, Answer and WriteProperty
// all ask here, so what is announced is also what gets answered. An empty entry still counts as
// having text; an empty dialog does not.
bool HasText(const IAccessible& object) {
    const TAccessibleRole role = object.AccessibleRole();
    if (role == TAccessibleRole::Dialog) return !TextOf(object).str().empty();
    return role == TAccessibleRole::Label || role == TAccessibleRole::Entry || role == TAccessibleRole::SpinButton;
}

// The caller owns the new message, as with the replies from Reply.
DBusMessage* Error(DBusMessage* call, const char* name, const char* text) { return dbus_message_new_error(call, name, text); }

DBusMessage* UnknownMethod(DBusMessage* call) {
    return Error(call, DBUS_ERROR_UNKNOWN_METHOD, "No such method");
}

// Takes pairs of a D-Bus type and a pointer, and adds the end mark that libdbus needs. False means
// that the arguments are missing or of another type; the details are dropped, as callers send
// their own error. Strings read this way point into the call and last only as long as it does.
template <class... Args>
bool Read(DBusMessage* call, Args... args) {
    DBusError error;
    dbus_error_init(&error);
    const bool read = dbus_message_get_args(call, &error, args..., DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    return read;
}

// Runs contents at once, before returning, which is why the callers' lambdas may capture locals by
// reference. Null means that libdbus had no memory for the message.
template <class F>
DBusMessage* Reply(DBusMessage* call, F contents) {
    DBusMessage* reply = dbus_message_new_method_return(call);
    if (!reply) return nullptr;
    TDBusWriter writer(reply);
    contents(writer);
    return reply;
}

// D-Bus strings must be valid UTF-8, so text from the controls passes through here before it is
// written.
std::string Utf8(const System::AnsiString& text) { return text.ToUtf8(); }

// Characters from start up to end (-1: the rest), as the registry counts them.
std::string TextRange(const System::AnsiString& text, int start, int end) {
    // Offsets count the AnsiString's own bytes, and the conversion to UTF-8 comes after the cut,
    // so a cut cannot split a UTF-8 sequence.
    const int length = static_cast<int>(text.str().size());
    start = std::clamp(start, 0, length);
    // Clamping to start keeps the length from going negative. With length 5, the range 2 to 9
    // becomes 2 to 5, and 4 to 1 becomes 4 to 4, which is empty.
    end = end < 0 ? length : std::clamp(end, start, length);
    return System::AnsiString(text.str().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))).ToUtf8();
}

// Climbs until the parent is an object without a parent of its own, which leaves the window
// directly below the root. An object without a parent is its own top.
RECT TopLevelBounds(const IAccessible& object) {
    const IAccessible* top = &object;
    while (top->AccessibleParent() && top->AccessibleParent()->AccessibleParent()) top = top->AccessibleParent();
    return top->AccessibleBounds();
}

// Moves all four edges by the window's corner, so the size stays the same: with the window at left
// 100, a control from 130 to 180 becomes 30 to 80. The window itself ends up at 0, 0.
RECT BoundsIn(const IAccessible& object, std::uint32_t coordType) {
    RECT r = object.AccessibleBounds();
    if (coordType != kCoordScreen) {
        const RECT top = TopLevelBounds(object);
        r.left -= top.left, r.right -= top.left, r.top -= top.top, r.bottom -= top.top;
    }
    return r;
}

// The right and bottom edges lie outside, so of two controls that touch, only one contains a point
// on the shared edge. A rectangle from 0 to 10 contains 9 but not 10.
bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Goes through the children from last to first, so where siblings overlap the later one wins. Once
// a child contains the point the search stays inside it and does not return to its siblings. The
// object itself is the answer when no child fits; whether it contains the point is for the caller
// to check.
IAccessible* DeepestAt(IAccessible& object, int x, int y, std::uint32_t coordType) {
    for (int i = object.AccessibleChildCount() - 1; i >= 0; --i)
        if (IAccessible* child = object.AccessibleChild(i); child && Contains(BoundsIn(*child, coordType), x, y))
            return DeepestAt(*child, x, y, coordType);
    return &object;
}

}  // namespace

// The number is given on first use and stays until Forget or Clear. FNextId only counts up, even
// through Clear, so a path that a client still holds does not come to mean a newer object.
std::string TAtspiTree::PathOf(IAccessible& object) {
    if (&object == &FRoot) return kRootPath;
    auto found = FIds.find(&object);
    if (found == FIds.end()) {
        // Both maps must change together: FIds serves PathOf and Forget, FObjects serves Find.
        found = FIds.emplace(&object, FNextId).first;
        FObjects[FNextId++] = &object;
    }
    return kPrefix + std::to_string(found->second);
}

// The reverse of PathOf, but it creates nothing: a path that was not given out, or whose object is
// forgotten, yields null. Deferred work relies on that to notice that its target has gone.
IAccessible* TAtspiTree::Find(const std::string& path) const {
    if (path == kRootPath) return &FRoot;
    if (path.rfind(kPrefix, 0) != 0) return nullptr;
    const std::string number = path.substr(std::strlen(kPrefix));
    // The path comes from outside, and std::stoul throws on text without digits or on a number too
    // large. At most nine digits, up to 999999999, also fit the 32-bit key.
    if (number.empty() || number.size() > 9 || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    const auto found = FObjects.find(static_cast<std::uint32_t>(std::stoul(number)));
    return found == FObjects.end() ? nullptr : found->second;
}

// Uses the object only by its address and calls nothing on it. The path is built before the entry
// is erased, and an empty result means that the object had no path, so the bus has nothing to be
// told.
std::string TAtspiTree::Forget(const IAccessible& object) {
    FStates.erase(&object);
    const auto found = FIds.find(&object);
    if (found == FIds.end()) return {};
    const std::string path = kPrefix + std::to_string(found->second);
    FObjects.erase(found->second);
    FIds.erase(found);
    return path;
}

// Searches the parent's children by address. The result is -1 for an object without a parent and
// for one that its parent does not list.
int TAtspiTree::IndexInParent(const IAccessible& object) {
    const IAccessible* parent = object.AccessibleParent();
    if (!parent) return -1;
    for (int i = 0; i < parent->AccessibleChildCount(); ++i)
        if (parent->AccessibleChild(i) == &object) return i;
    return -1;
}

std::uint64_t TAtspiTree::StateBits(const IAccessible& object) {
    const unsigned ours = object.AccessibleStates();
    std::uint64_t bits = 0;
    // The shift needs a 64-bit one, because bit 39 lies beyond the width of an int.
    for (const StateBit& state : kStates)
        if (ours & state.ours) bits |= std::uint64_t{1} << state.bit;
    return bits;
}

std::uint64_t TAtspiTree::SwapStates(IAccessible& object) {
    const std::uint64_t now = StateBits(object);
    // An existing entry is left alone by emplace, so the old bits can still be read before they
    // are overwritten. On the first call the current bits are returned, so a caller that compares
    // them with StateBits sees no change for an object not reported before.
    const auto [at, added] = FStates.emplace(&object, now);
    const std::uint64_t before = added ? now : at->second;
    at->second = now;
    return before;
}

// Null for a bit that kStates does not list.
const char* TAtspiTree::StateName(int bit) {
    for (const StateBit& state : kStates)
        if (state.bit == bit) return state.name;
    return nullptr;
}

// Writing a reference may give the object its number, so whatever a client has been told about can
// be found again by path. A null object still gets a full pair, which keeps the reply true to its
// signature.
void TAtspiTree::WriteReference(TDBusWriter& writer, IAccessible* object) {
    if (object)
        WriteReference(writer, PathOf(*object));
    else
        writer.Struct([&](TDBusWriter& ref) { ref.String("").Path(kNullPath); });
}

// Pairs the path with the name last given to SetBusName, so that must be set before references are
// sent.
void TAtspiTree::WriteReference(TDBusWriter& writer, const std::string& path) {
    writer.Struct([&](TDBusWriter& ref) { ref.String(FBusName).Path(path); });
}

// The conditions here must match those in Answer and WriteProperty: a client calls what this list
// announces.
void TAtspiTree::WriteInterfaces(TDBusWriter& writer, const IAccessible& object) const {
    writer.Array("s", [&](TDBusWriter& names) {
        names.String("org.a11y.atspi.Accessible");
        // The root stops here, without Component, just as Answer refuses that interface for it.
        if (&object == &FRoot) {
            names.String("org.a11y.atspi.Application");
            return;
        }
        names.String("org.a11y.atspi.Component");
        if (object.HasAccessiblePress()) names.String("org.a11y.atspi.Action");
        if (object.AccessibleValue()) names.String("org.a11y.atspi.Value");
        if (HasText(object)) names.String("org.a11y.atspi.Text");
    });
}

// The order of the writes is the order of the signature: the object, the application, the parent,
// index and child count, interfaces, name, role, description, states.
void TAtspiTree::WriteCacheItem(TDBusWriter& writer, IAccessible& object) {
    writer.Struct([&](TDBusWriter& item) {
        WriteReference(item, &object);
        WriteReference(item, &FRoot);
        // The root's parent belongs to another bus name, so WriteReference, which writes our own,
        // cannot be used.
        if (&object == &FRoot)
            item.Struct([&](TDBusWriter& ref) { ref.String(FDesktopBus).Path(FDesktopPath); });
        else
            WriteReference(item, object.AccessibleParent());
        item.Int(IndexInParent(object)).Int(object.AccessibleChildCount());
        WriteInterfaces(item, object);
        item.String(Utf8(object.AccessibleName())).UInt(RoleOf(object).number).String(Utf8(object.AccessibleDescription()));
        const std::uint64_t bits = StateBits(object);
        // The low word comes first. Bit 39 ends up in the second word as bit 7, which is 128.
        item.Array("u", [&](TDBusWriter& states) {
            states.UInt(static_cast<std::uint32_t>(bits)).UInt(static_cast<std::uint32_t>(bits >> 32));
        });
    });
}

// An unknown path or method still gets an error as its reply, so the client is not left waiting.
// The caller owns the returned message.
DBusMessage* TAtspiTree::Answer(DBusMessage* call) {
    const char* path = dbus_message_get_path(call);
    const char* interface = dbus_message_get_interface(call);
    const char* member = dbus_message_get_member(call);
    if (!path || !member) return nullptr;
    // The cache has a path but no object behind it, so it must be handled before Find.
    if (std::strcmp(path, kCachePath) == 0) return AnswerCache(call);
    IAccessible* object = Find(path);
    if (!object) return Error(call, DBUS_ERROR_UNKNOWN_OBJECT, "No such object");
    // A D-Bus call may leave out its interface; it then matches no branch below and ends as an
    // unknown method.
    const std::string in = interface ? interface : "";
    if (in == DBUS_INTERFACE_PROPERTIES) return AnswerProperties(call, *object, member);
    if (in == "org.a11y.atspi.Accessible") return AnswerAccessible(call, *object, member);
    if (in == "org.a11y.atspi.Application" && object == &FRoot) return AnswerApplication(call, member);
    // Each test repeats the condition under which WriteInterfaces announces the interface. Value
    // has no branch, since it is served entirely as properties by AnswerProperties.
    if (object != &FRoot) {
        if (in == "org.a11y.atspi.Component") return AnswerComponent(call, *object, member);
        if (in == "org.a11y.atspi.Action" && object->HasAccessiblePress()) return AnswerAction(call, *object, member);
        if (in == "org.a11y.atspi.Text" && HasText(*object)) return AnswerText(call, *object, member);
    }
    return UnknownMethod(call);
}

DBusMessage* TAtspiTree::AnswerAccessible(DBusMessage* call, IAccessible& object, const char* member) {
    const std::string m = member;
    if (m == "GetChildAtIndex") {
        std::int32_t index = 0;
        if (!Read(call, DBUS_TYPE_INT32, &index)) return UnknownMethod(call);
        IAccessible* child = object.AccessibleChild(index);
        if (!child) return Error(call, DBUS_ERROR_INVALID_ARGS, "No child at that index");
        return Reply(call, [&](TDBusWriter& w) { WriteReference(w, child); });
    }
    if (m == "GetChildren")
        return Reply(call, [&](TDBusWriter& w) {
            w.Array("(so)", [&](TDBusWriter& list) {
                // A null child is written as a null reference and not skipped, so positions in
                // this list stay equal to the indexes of GetChildAtIndex.
                for (int i = 0; i < object.AccessibleChildCount(); ++i) WriteReference(list, object.AccessibleChild(i));
            });
        });
    if (m == "GetIndexInParent") return Reply(call, [&](TDBusWriter& w) { w.Int(IndexInParent(object)); });
    if (m == "GetRelationSet")
        return Reply(call, [&](TDBusWriter& w) {
            w.Array("(ua(so))", [&](TDBusWriter& relations) {
                // Writes one relation with a single target, or nothing when there is none, so an
                // object without relations answers with an empty array. Type 1 says that this
                // object labels the target, type 2 that the target labels it.
                const auto relation = [&](std::uint32_t type, IAccessible* target) {
                    if (!target) return;
                    relations.Struct([&](TDBusWriter& r) {
                        r.UInt(type).Array("(so)", [&](TDBusWriter& targets) { WriteReference(targets, target); });
                    });
                };
                relation(1, object.AccessibleLabelFor());
                relation(2, object.AccessibleLabelledBy());
            });
        });
    if (m == "GetRole") return Reply(call, [&](TDBusWriter& w) { w.UInt(RoleOf(object).number); });
    if (m == "GetRoleName" || m == "GetLocalizedRoleName")
        return Reply(call, [&](TDBusWriter& w) { w.String(RoleOf(object).name); });
    if (m == "GetState")
        return Reply(call, [&](TDBusWriter& w) {
            const std::uint64_t bits = StateBits(object);
            w.Array("u", [&](TDBusWriter& s) { s.UInt(static_cast<std::uint32_t>(bits)).UInt(static_cast<std::uint32_t>(bits >> 32)); });
        });
    // The empty map is still written as an array, because the reply must carry its type even
    // without entries.
    if (m == "GetAttributes") return Reply(call, [](TDBusWriter& w) { w.Array("{ss}", [](TDBusWriter&) {}); });
    if (m == "GetApplication") return Reply(call, [&](TDBusWriter& w) { WriteReference(w, &FRoot); });
    if (m == "GetInterfaces") return Reply(call, [&](TDBusWriter& w) { WriteInterfaces(w, object); });
    return UnknownMethod(call);
}

DBusMessage* TAtspiTree::AnswerComponent(DBusMessage* call, IAccessible& object, const char* member) {
    const std::string m = member;
    std::int32_t x = 0, y = 0;
    std::uint32_t coordType = kCoordScreen;
    if (m == "GetExtents" || m == "GetPosition") {
        if (!Read(call, DBUS_TYPE_UINT32, &coordType)) return UnknownMethod(call);
        // GetPosition answers with two separate numbers, GetExtents with one struct of left, top,
        // width and height: edges 30 and 80 give left 30 and width 50.
        const RECT r = BoundsIn(object, coordType);
        if (m == "GetPosition") return Reply(call, [&](TDBusWriter& w) { w.Int(r.left).Int(r.top); });
        return Reply(call, [&](TDBusWriter& w) {
            w.Struct([&](TDBusWriter& s) { s.Int(r.left).Int(r.top).Int(r.right - r.left).Int(r.bottom - r.top); });
        });
    }
    if (m == "GetSize") {
        // The size is the same in both coordinate systems, so this call takes no coordinate type.
        const RECT r = object.AccessibleBounds();
        return Reply(call, [&](TDBusWriter& w) { w.Int(r.right - r.left).Int(r.bottom - r.top); });
    }
    if (m == "Contains" || m == "GetAccessibleAtPoint") {
        if (!Read(call, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_UINT32, &coordType)) return UnknownMethod(call);
        const bool inside = Contains(BoundsIn(object, coordType), x, y);
        if (m == "Contains") return Reply(call, [&](TDBusWriter& w) { w.Bool(inside); });
        // A point outside gives the null reference. Otherwise the search starts at this object, in
        // the same coordinates in which the point was tested.
        return Reply(call, [&](TDBusWriter& w) { WriteReference(w, inside ? DeepestAt(object, x, y, coordType) : nullptr); });
    }
    if (m == "GetLayer") {
        // Windows lie in the window layer, controls in the widget layer.
        const bool window = object.AccessibleParent() == &FRoot;
        return Reply(call, [&](TDBusWriter& w) { w.UInt(window ? 7 : 3); });
    }
    if (m == "GetMDIZOrder") return Reply(call, [](TDBusWriter& w) { w.Short(0); });
    if (m == "GetAlpha") return Reply(call, [](TDBusWriter& w) { w.Double(1.0); });
    // False tells the caller that the focus was not moved.
    if (m == "GrabFocus") return Reply(call, [](TDBusWriter& w) { w.Bool(false); });
    return UnknownMethod(call);
}

DBusMessage* TAtspiTree::AnswerAction(DBusMessage* call, IAccessible& object, const char* member) {
    const std::string m = member;
    // Comes before the index is read, because this method alone has no argument.
    if (m == "GetActions")
        return Reply(call, [](TDBusWriter& w) {
            w.Array("(sss)", [](TDBusWriter& list) { list.Struct([](TDBusWriter& a) { a.String("press").String("").String(""); }); });
        });
    std::int32_t index = 0;
    if (!Read(call, DBUS_TYPE_INT32, &index)) return UnknownMethod(call);
    // There is a single action, the press, so 0 is the only index; NActions reports the matching
    // 1.
    if (index != 0) return Error(call, DBUS_ERROR_INVALID_ARGS, "No such action");
    if (m == "GetName" || m == "GetLocalizedName") return Reply(call, [](TDBusWriter& w) { w.String("press"); });
    if (m == "GetDescription" || m == "GetKeyBinding") return Reply(call, [](TDBusWriter& w) { w.String(""); });
    if (m == "DoAction") {
        // Keeps the path and not the pointer, since the object may be gone by the time the work
        // runs; Find then returns null and nothing happens. The work also holds this, so the tree
        // must outlive whatever FLater has queued.
        const std::string path = PathOf(object);
        FLater([this, path] {
            if (IAccessible* target = Find(path)) target->AccessiblePress();
        });
        // True means that the press was accepted, not that it has happened.
        return Reply(call, [](TDBusWriter& w) { w.Bool(true); });
    }
    return UnknownMethod(call);
}

DBusMessage* TAtspiTree::AnswerText(DBusMessage* call, IAccessible& object, const char* member) {
    const std::string m = member;
    const System::AnsiString text = TextOf(object);
    // The same count as the CharacterCount property, so clients can use that as the upper limit
    // for offsets.
    const int length = static_cast<int>(text.str().size());
    std::int32_t start = 0, end = 0;
    std::uint32_t unit = 0;
    if (m == "GetText") {
        if (!Read(call, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end)) return UnknownMethod(call);
        return Reply(call, [&](TDBusWriter& w) { w.String(TextRange(text, start, end)); });
    }
    // One line of text: every unit of it is the whole.
    if (m == "GetTextAtOffset" || m == "GetTextBeforeOffset" || m == "GetTextAfterOffset" || m == "GetStringAtOffset") {
        if (!Read(call, DBUS_TYPE_INT32, &start, DBUS_TYPE_UINT32, &unit)) return UnknownMethod(call);
        // With "Score", length 5, the text at an offset is "Score" from 0 to 5, while before and
        // after give empty text from 5 to 5. Offset and unit are read only to check that the call
        // is well formed.
        const bool at = m == "GetTextAtOffset" || m == "GetStringAtOffset";
        return Reply(call, [&](TDBusWriter& w) {
            w.String(at ? TextRange(text, 0, -1) : "").Int(at ? 0 : length).Int(length);
        });
    }
    if (m == "GetCharacterAtOffset") {
        if (!Read(call, DBUS_TYPE_INT32, &start)) return UnknownMethod(call);
        // The cast keeps bytes above 127 positive: 0xE4 gives 228, where a signed char would give
        // -28. An offset outside the text gives 0.
        const int c = start >= 0 && start < length ? static_cast<unsigned char>(text.str()[static_cast<std::size_t>(start)]) : 0;
        return Reply(call, [&](TDBusWriter& w) { w.Int(c); });
    }
    if (m == "GetNSelections" || m == "GetCaretOffset") return Reply(call, [](TDBusWriter& w) { w.Int(0); });
    // The whole text is one run without attributes, from 0 to its length.
    if (m == "GetAttributeRun" || m == "GetAttributes")
        return Reply(call, [&](TDBusWriter& w) { w.Array("{ss}", [](TDBusWriter&) {}).Int(0).Int(length); });
    if (m == "GetDefaultAttributes" || m == "GetDefaultAttributeSet")
        return Reply(call, [](TDBusWriter& w) { w.Array("{ss}", [](TDBusWriter&) {}); });
    return UnknownMethod(call);
}

DBusMessage* TAtspiTree::AnswerApplication(DBusMessage* call, const char* member) {
    const std::string m = member;
    if (m == "GetLocale") return Reply(call, [](TDBusWriter& w) { w.String("de_DE"); });
    // Acknowledged so that the client sees no error; nothing is stored.
    if (m == "RegisterEventListener" || m == "DeregisterEventListener") return Reply(call, [](TDBusWriter&) {});
    if (m == "GetApplicationBusAddress") return Reply(call, [](TDBusWriter& w) { w.String(""); });
    return UnknownMethod(call);
}

// Writes one property as a variant and returns true, or returns false with nothing written. Get
// and GetAll both rely on that second half. Names are matched within their interface, so a name
// asked for on the wrong one counts as unknown.
bool TAtspiTree::WriteProperty(TDBusWriter& w, IAccessible& object, const std::string& in, const std::string& name) {
    // Returns true so that each property below can be written and reported in a single return
    // statement.
    const auto variant = [&](const char* signature, auto contents) {
        w.Variant(signature, contents);
        return true;
    };
    if (in == "org.a11y.atspi.Accessible") {
        if (name == "Name") return variant("s", [&](TDBusWriter& v) { v.String(Utf8(object.AccessibleName())); });
        if (name == "Description") return variant("s", [&](TDBusWriter& v) { v.String(Utf8(object.AccessibleDescription())); });
        if (name == "Parent")
            return variant("(so)", [&](TDBusWriter& v) {
                if (&object == &FRoot)
                    v.Struct([&](TDBusWriter& ref) { ref.String(FDesktopBus).Path(FDesktopPath); });
                else
                    WriteReference(v, object.AccessibleParent());
            });
        if (name == "ChildCount") return variant("i", [&](TDBusWriter& v) { v.Int(object.AccessibleChildCount()); });
        if (name == "Locale") return variant("s", [](TDBusWriter& v) { v.String("de_DE"); });
        if (name == "AccessibleId") return variant("s", [](TDBusWriter& v) { v.String(""); });
        return false;
    }
    if (in == "org.a11y.atspi.Application" && &object == &FRoot) {
        if (name == "ToolkitName") return variant("s", [](TDBusWriter& v) { v.String("Flitzquast"); });
        if (name == "Version") return variant("s", [](TDBusWriter& v) { v.String("1.0"); });
        if (name == "AtspiVersion") return variant("s", [](TDBusWriter& v) { v.String("2.1"); });
        // The number last stored through Set, 0 until then.
        if (name == "Id") return variant("i", [&](TDBusWriter& v) { v.Int(FApplicationId); });
        return false;
    }
    if (in == "org.a11y.atspi.Value") {
        // Without a range the object has no Value interface, so all its properties are unknown, as
        // WriteInterfaces announces.
        const std::optional<TAccessibleRange> range = object.AccessibleValue();
        if (!range) return false;
        if (name == "MinimumValue") return variant("d", [&](TDBusWriter& v) { v.Double(range->minimum); });
        if (name == "MaximumValue") return variant("d", [&](TDBusWriter& v) { v.Double(range->maximum); });
        if (name == "MinimumIncrement") return variant("d", [&](TDBusWriter& v) { v.Double(range->step); });
        if (name == "CurrentValue") return variant("d", [&](TDBusWriter& v) { v.Double(range->current); });
        if (name == "Text") return variant("s", [](TDBusWriter& v) { v.String(""); });
        return false;
    }
    if (in == "org.a11y.atspi.Action" && object.HasAccessiblePress()) {
        if (name == "NActions") return variant("i", [](TDBusWriter& v) { v.Int(1); });
        return false;
    }
    if (in == "org.a11y.atspi.Text" && HasText(object)) {
        // Counts before the conversion to UTF-8, in the same units as the offsets in AnswerText.
        if (name == "CharacterCount")
            return variant("i", [&](TDBusWriter& v) { v.Int(static_cast<std::int32_t>(TextOf(object).str().size())); });
        if (name == "CaretOffset") return variant("i", [](TDBusWriter& v) { v.Int(0); });
        return false;
    }
    return false;
}

DBusMessage* TAtspiTree::AnswerProperties(DBusMessage* call, IAccessible& object, const char* member) {
    const std::string m = member;
    DBusMessageIter args;
    const char* in = nullptr;
    const char* name = nullptr;
    if (m == "Get") {
        if (!Read(call, DBUS_TYPE_STRING, &in, DBUS_TYPE_STRING, &name)) return UnknownMethod(call);
        DBusMessage* reply = dbus_message_new_method_return(call);
        if (!reply) return nullptr;
        bool found = false;
        {
            TDBusWriter w(reply);
            // The inner block ends the writer before the message is returned or released.
            found = WriteProperty(w, object, in, name);
        }
        if (found) return reply;
        // A reply cannot be turned into an error, so the empty one is dropped and a new message
        // takes its place.
        dbus_message_unref(reply);
        return Error(call, DBUS_ERROR_UNKNOWN_PROPERTY, "No such property");
    }
    if (m == "GetAll") {
        if (!Read(call, DBUS_TYPE_STRING, &in)) return UnknownMethod(call);
        // The names of all interfaces together; WriteProperty picks those that belong to the one
        // asked for. A property added there must be added here as well, or Get will know it and
        // GetAll will leave it out.
        static constexpr const char* kNames[] = {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId",
                                                 "ToolkitName", "Version", "AtspiVersion", "Id", "MinimumValue",
                                                 "MaximumValue", "MinimumIncrement", "CurrentValue", "Text", "NActions",
                                                 "CharacterCount", "CaretOffset"};
        return Reply(call, [&](TDBusWriter& w) {
            w.Array("{sv}", [&](TDBusWriter& dict) {
                for (const char* property : kNames) {
                    // Asks first, so no entry is left half written.
                    DBusMessage* probe = dbus_message_new_method_return(call);
                    bool has = false;
                    {
                        TDBusWriter p(probe);
                        has = WriteProperty(p, object, in, property);
                    }
                    dbus_message_unref(probe);
                    // The key goes in before its value, so whether the property exists has to be
                    // known by now. The probe was only for finding out and is not sent.
                    if (has) dict.Entry([&](TDBusWriter& e) { WriteProperty(e.String(property), object, in, property); });
                }
            });
        });
    }
    if (m == "Set") {
        // Read step by step, because dbus_message_get_args cannot unpack a variant.
        if (!dbus_message_iter_init(call, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
            return UnknownMethod(call);
        dbus_message_iter_get_basic(&args, &in);
        if (!dbus_message_iter_next(&args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING) return UnknownMethod(call);
        dbus_message_iter_get_basic(&args, &name);
        DBusMessageIter value;
        if (!dbus_message_iter_next(&args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_VARIANT) return UnknownMethod(call);
        dbus_message_iter_recurse(&args, &value);
        // The type inside the variant must match exactly: an integer sent for CurrentValue is
        // refused, as it is not converted to a double.
        const int type = dbus_message_iter_get_arg_type(&value);
        // Joining interface and name lets one comparison check both, as in
        // "org.a11y.atspi.Value.CurrentValue".
        const std::string property = std::string(in) + "." + name;
        if (property == "org.a11y.atspi.Application.Id" && &object == &FRoot && type == DBUS_TYPE_INT32) {
            // Stored at once, since it concerns only the tree's own number and no control.
            dbus_message_iter_get_basic(&value, &FApplicationId);
            return Reply(call, [](TDBusWriter&) {});
        }
        if (property == "org.a11y.atspi.Value.CurrentValue" && object.AccessibleValue() && type == DBUS_TYPE_DOUBLE) {
            double number = 0;
            dbus_message_iter_get_basic(&value, &number);
            const std::string path = PathOf(object);
            // Deferred by path for the same reasons as the press in AnswerAction. The reply goes
            // out without waiting for it, so a Get that follows at once may still see the old
            // value.
            FLater([this, path, number] {
                if (IAccessible* target = Find(path)) target->SetAccessibleValue(number);
            });
            return Reply(call, [](TDBusWriter&) {});
        }
        return Error(call, DBUS_ERROR_PROPERTY_READ_ONLY, "Cannot set that property");
    }
    return UnknownMethod(call);
}

DBusMessage* TAtspiTree::AnswerCache(DBusMessage* call) {
    // Answer has already made sure that there is a member, so the comparison gets no null.
    if (std::strcmp(dbus_message_get_member(call), "GetItems") != 0) return UnknownMethod(call);
    return Reply(call, [&](TDBusWriter& w) {
        w.Array("((so)(so)(so)iiassusau)", [&](TDBusWriter& items) {
            // A lambda cannot name itself, so it is passed along as self, and the recursive call
            // needs the return type spelled out. Parents come before their children, and null
            // children are skipped. Writing the items gives each object reached here a path, so
            // Find knows them all afterwards.
            const auto add = [&](const auto& self, IAccessible& object) -> void {
                WriteCacheItem(items, object);
                for (int i = 0; i < object.AccessibleChildCount(); ++i)
                    if (IAccessible* child = object.AccessibleChild(i)) self(self, *child);
            };
            add(add, FRoot);
        });
    });
}
