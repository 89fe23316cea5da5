// What the bridge answers a screen reader, built from method calls as they
// come over the bus, without a bus: the tree, values, actions, and calls
// that are wrong in every way a caller can get them wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/gameclasses.h"
#include "forms/MainWindow.h"
#include "forms/Sieger.h"
#include "platform/accessibility/atspitree.h"
#include "platform/accessibility/dbuswriter.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/trackbar.h"
#include "tests/support/session.h"

namespace {

struct Message {
    DBusMessage* m = nullptr;
    explicit Message(DBusMessage* message) : m(message) {}
    ~Message() {
        if (m) dbus_message_unref(m);
    }
    Message(Message&& other) noexcept : m(other.m) { other.m = nullptr; }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    std::string Error() const { return m && dbus_message_get_error_name(m) ? dbus_message_get_error_name(m) : ""; }
    std::string Signature() const { return m ? dbus_message_get_signature(m) : ""; }
};

class AtspiTreeTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterGameClasses();
        wnd = std::make_unique<TMainWnd>(nullptr);
        wnd->Show();
        tree = std::make_unique<TAtspiTree>(app->AccessibleApplication(),
                                            [this](std::function<void()> work) { later.push_back(std::move(work)); });
        tree->SetBusName(":1.7");
    }
    void TearDown() override {
        tree.reset();
        wnd.reset();
        SessionTest::TearDown();
    }
    // A call to path; args(writer) adds its arguments.
    Message Call(const std::string& path, const char* interface, const char* member,
                 const std::function<void(TDBusWriter&)>& args = {}) {
        DBusMessage* call = dbus_message_new_method_call(":1.7", path.c_str(), interface, member);
        dbus_message_set_serial(call, 1);
        if (args) {
            TDBusWriter writer(call);
            args(writer);
        }
        Message reply(tree->Answer(call));
        dbus_message_unref(call);
        return reply;
    }
    void RunLater() {
        for (auto& work : later) work();
        later.clear();
    }
    // The (so) references of an a(so) reply.
    static std::vector<std::string> Paths(const Message& reply) {
        std::vector<std::string> paths;
        DBusMessageIter args, array, ref;
        dbus_message_iter_init(reply.m, &args);
        for (dbus_message_iter_recurse(&args, &array); dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT;
             dbus_message_iter_next(&array)) {
            dbus_message_iter_recurse(&array, &ref);
            dbus_message_iter_next(&ref);
            const char* path = nullptr;
            dbus_message_iter_get_basic(&ref, &path);
            paths.emplace_back(path);
        }
        return paths;
    }
    static std::vector<std::string> Strings(const Message& reply) {
        std::vector<std::string> strings;
        DBusMessageIter args, array;
        dbus_message_iter_init(reply.m, &args);
        for (dbus_message_iter_recurse(&args, &array); dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRING;
             dbus_message_iter_next(&array)) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&array, &text);
            strings.emplace_back(text);
        }
        return strings;
    }
    static std::string Text(const Message& reply) {
        const char* text = nullptr;
        if (!dbus_message_get_args(reply.m, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) return "(no text)";
        return text;
    }
    static double DoubleProperty(const Message& reply) {
        DBusMessageIter args, variant;
        dbus_message_iter_init(reply.m, &args);
        dbus_message_iter_recurse(&args, &variant);
        double value = 0;
        dbus_message_iter_get_basic(&variant, &value);
        return value;
    }
    Message Get(IAccessible& object, const char* interface, const char* name) {
        return Call(tree->PathOf(object), DBUS_INTERFACE_PROPERTIES, "Get",
                    [&](TDBusWriter& w) { w.String(interface).String(name); });
    }

    std::unique_ptr<TMainWnd> wnd;
    std::unique_ptr<TAtspiTree> tree;
    std::vector<std::function<void()>> later;
};

TEST_F(AtspiTreeTest, ChildrenAndIndexesFollowTheFaces) {
    const Message top = Call("/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible", "GetChildren");
    ASSERT_EQ(top.Signature(), "a(so)");
    const std::vector<std::string> windows = Paths(top);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(tree->Find(windows[0]), wnd.get());
    const std::vector<std::string> controls =
        Paths(Call(windows[0], "org.a11y.atspi.Accessible", "GetChildren"));
    ASSERT_EQ(controls.size(), 4u);
    EXPECT_EQ(tree->Find(controls[3]), wnd->BitBtn3);
    const Message index = Call(controls[3], "org.a11y.atspi.Accessible", "GetIndexInParent");
    std::int32_t at = -1;
    ASSERT_TRUE(dbus_message_get_args(index.m, nullptr, DBUS_TYPE_INT32, &at, DBUS_TYPE_INVALID));
    EXPECT_EQ(at, 3);
    // Every shown object once in the cache, the application first.
    const Message items = Call("/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems");
    EXPECT_EQ(items.Signature(), "a((so)(so)(so)iiassusau)");
    DBusMessageIter args, array;
    dbus_message_iter_init(items.m, &args);
    int count = 0;
    for (dbus_message_iter_recurse(&args, &array); dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT;
         dbus_message_iter_next(&array))
        ++count;
    EXPECT_EQ(count, 11);
}

TEST_F(AtspiTreeTest, AValueSetOrAButtonPressedActsOnceTheBusIsLeft) {
    const Message set = Call(tree->PathOf(*wnd->Edit1), DBUS_INTERFACE_PROPERTIES, "Set", [](TDBusWriter& w) {
        w.String("org.a11y.atspi.Value").String("CurrentValue").Variant("d", [](TDBusWriter& v) { v.Double(99); });
    });
    EXPECT_EQ(set.Error(), "");
    EXPECT_EQ(wnd->Edit1->Text().str(), "10") << "changed while the bus was being read";
    RunLater();
    EXPECT_EQ(wnd->Edit1->Text().str(), "35");
    EXPECT_EQ(DoubleProperty(Get(*wnd->Edit1, "org.a11y.atspi.Value", "CurrentValue")), 35);
    EXPECT_EQ(DoubleProperty(Get(*wnd->TrackBar1, "org.a11y.atspi.Value", "MaximumValue")), 10);

    const Message press = Call(tree->PathOf(*wnd->BitBtn1), "org.a11y.atspi.Action", "DoAction",
                               [](TDBusWriter& w) { w.Int(0); });
    EXPECT_EQ(press.Error(), "");
    EXPECT_TRUE(wnd->Visible());
    RunLater();
    EXPECT_FALSE(wnd->Visible()) << "Beenden pressed did not close the dialog";
}

TEST_F(AtspiTreeTest, WrongCallsGetErrorsAndChangeNothing) {
    const std::string edit = tree->PathOf(*wnd->Edit1);
    const std::string label = tree->PathOf(*wnd->Label1);
    struct Row {
        std::string path;
        const char* interface;
        const char* member;
        std::function<void(TDBusWriter&)> args;
        const char* error;
    };
    const Row rows[] = {
        {"/org/a11y/atspi/accessible/abc", "org.a11y.atspi.Accessible", "GetRole", {}, DBUS_ERROR_UNKNOWN_OBJECT},
        {"/org/a11y/atspi/accessible/99999999999", "org.a11y.atspi.Accessible", "GetRole", {}, DBUS_ERROR_UNKNOWN_OBJECT},
        {"/org/a11y/atspi/accessible/0012x", "org.a11y.atspi.Accessible", "GetRole", {}, DBUS_ERROR_UNKNOWN_OBJECT},
        {edit, "org.a11y.atspi.Accessible", "GetChildAtIndex", [](TDBusWriter& w) { w.Int(0); }, DBUS_ERROR_INVALID_ARGS},
        {edit, "org.a11y.atspi.Accessible", "GetChildAtIndex", [](TDBusWriter& w) { w.String("0"); }, DBUS_ERROR_UNKNOWN_METHOD},
        {edit, "org.a11y.atspi.Accessible", "GetChildAtIndex", {}, DBUS_ERROR_UNKNOWN_METHOD},
        {edit, "org.a11y.atspi.Accessible", "Explode", {}, DBUS_ERROR_UNKNOWN_METHOD},
        // A label has no action; an edit's value is a number.
        {label, "org.a11y.atspi.Action", "DoAction", [](TDBusWriter& w) { w.Int(0); }, DBUS_ERROR_UNKNOWN_METHOD},
        {tree->PathOf(*wnd->BitBtn2), "org.a11y.atspi.Action", "DoAction", [](TDBusWriter& w) { w.Int(1); },
         DBUS_ERROR_INVALID_ARGS},
        {edit, DBUS_INTERFACE_PROPERTIES, "Set",
         [](TDBusWriter& w) {
             w.String("org.a11y.atspi.Value").String("CurrentValue").Variant("s", [](TDBusWriter& v) { v.String("20"); });
         },
         DBUS_ERROR_PROPERTY_READ_ONLY},
        {edit, DBUS_INTERFACE_PROPERTIES, "Set",
         [](TDBusWriter& w) { w.String("org.a11y.atspi.Accessible").String("Name").Variant("s", [](TDBusWriter& v) { v.String("x"); }); },
         DBUS_ERROR_PROPERTY_READ_ONLY},
        {edit, DBUS_INTERFACE_PROPERTIES, "Set", [](TDBusWriter& w) { w.String("org.a11y.atspi.Value"); },
         DBUS_ERROR_UNKNOWN_METHOD},
        {edit, DBUS_INTERFACE_PROPERTIES, "Get", [](TDBusWriter& w) { w.String("org.a11y.atspi.Value").String("Colour"); },
         DBUS_ERROR_UNKNOWN_PROPERTY},
        {label, DBUS_INTERFACE_PROPERTIES, "Get", [](TDBusWriter& w) { w.String("org.a11y.atspi.Value").String("CurrentValue"); },
         DBUS_ERROR_UNKNOWN_PROPERTY},
        {"/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "Drop", {}, DBUS_ERROR_UNKNOWN_METHOD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path + " " + row.interface + "." + row.member);
        EXPECT_EQ(Call(row.path, row.interface, row.member, row.args).Error(), row.error);
    }
    EXPECT_TRUE(later.empty()) << "a wrong call left work to do";
    // Text out of range is cut to the text.
    const Message text = Call(label, "org.a11y.atspi.Text", "GetText", [](TDBusWriter& w) { w.Int(-5).Int(1000); });
    const char* read = nullptr;
    ASSERT_TRUE(dbus_message_get_args(text.m, nullptr, DBUS_TYPE_STRING, &read, DBUS_TYPE_INVALID));
    EXPECT_STREQ(read, "Geschwindigkeit");
}

TEST_F(AtspiTreeTest, AControlForgottenIsNoLongerFound) {
    const std::string path = tree->PathOf(*wnd->BitBtn2);
    EXPECT_EQ(tree->Forget(*wnd->BitBtn2), path);
    EXPECT_EQ(tree->Find(path), nullptr);
    EXPECT_NE(tree->PathOf(*wnd->BitBtn2), path) << "a path used again for another object";
}

}  // namespace

// Orca 51 reads a dialog just become active as its name and its text, and
// never its labels of fewer than three words: the score must be in the text.
TEST_F(AtspiTreeTest, ADialogWithLabelsOfItsOwnReadsThemAsItsText) {
    TSiegerWnd results(nullptr);
    results.Label2->SetCaption("Sch\xFC" "sse: 10");
    results.Label3->SetCaption("Treffer: 3");
    results.Show();
    const std::string path = tree->PathOf(results);
    const std::vector<std::string> interfaces = Strings(Call(path, "org.a11y.atspi.Accessible", "GetInterfaces"));
    EXPECT_NE(std::find(interfaces.begin(), interfaces.end(), "org.a11y.atspi.Text"), interfaces.end());
    EXPECT_EQ(Text(Call(path, "org.a11y.atspi.Text", "GetText", [](TDBusWriter& w) { w.Int(0).Int(-1); })),
              "Auswertung ...\nHier nun die Auswertung der Treffer des frustrierten Studenten.\nSch\xC3\xBC" "sse: 10\nTreffer: 3");
    // The description stays for the readers that speak it.
    const Message description = Get(results, "org.a11y.atspi.Accessible", "Description");
    DBusMessageIter args, variant;
    dbus_message_iter_init(description.m, &args);
    dbus_message_iter_recurse(&args, &variant);
    const char* read = nullptr;
    dbus_message_iter_get_basic(&variant, &read);
    EXPECT_STREQ(read, "Sch\xC3\xBC" "sse: 10, Treffer: 3");
    // Labels that name controls are no text of their dialog's: the start dialog has none.
    const std::vector<std::string> start = Strings(Call(tree->PathOf(*wnd), "org.a11y.atspi.Accessible", "GetInterfaces"));
    EXPECT_EQ(std::find(start.begin(), start.end(), "org.a11y.atspi.Text"), start.end());
    EXPECT_EQ(Call(tree->PathOf(*wnd), "org.a11y.atspi.Text", "GetText", [](TDBusWriter& w) { w.Int(0).Int(-1); }).Error(),
              DBUS_ERROR_UNKNOWN_METHOD);
}
