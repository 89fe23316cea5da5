// The start dialog, the results dialog and a message box as a screen
// reader reads them: roles, names from labels, states, values, the tree.
#include <gtest/gtest.h>

#include <string>

#include "forms/gameclasses.h"
#include "forms/MainWindow.h"
#include "forms/Sieger.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/updown.h"
#include "tests/support/session.h"

namespace {

std::string Name(const IAccessible* object) { return object ? object->AccessibleName().str() : "(none)"; }

// Every child names its parent and sits at the index the parent gives it;
// nothing left out of the tree shows in it. Returns how many it met.
int CheckTree(const IAccessible& node) {
    int count = 1;
    for (int i = 0; i < node.AccessibleChildCount(); ++i) {
        const IAccessible* child = node.AccessibleChild(i);
        EXPECT_NE(child, nullptr) << "child " << i << " of " << Name(&node);
        if (!child) continue;
        EXPECT_EQ(child->AccessibleParent(), &node) << Name(child) << " names another parent than " << Name(&node);
        EXPECT_NE(child->AccessibleRole(), TAccessibleRole::None) << "a left-out control in " << Name(&node);
        count += CheckTree(*child);
    }
    EXPECT_EQ(node.AccessibleChild(node.AccessibleChildCount()), nullptr);
    EXPECT_EQ(node.AccessibleChild(-1), nullptr);
    return count;
}

class FacesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterGameClasses();
    }
};

TEST_F(FacesTest, TheStartDialogsControlsAsAScreenReaderReadsThem) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    struct Row {
        TControl* control;
        TAccessibleRole role;
        const char* name;
        TControl* labelledBy;
        unsigned present, absent;
    };
    const unsigned shown = asEnabled | asShowing | asVisible;
    const Row rows[] = {
        {&wnd, TAccessibleRole::Dialog, "Flitzquast Startdialog", nullptr, shown | asActive, asModal},
        {wnd.GroupBox1, TAccessibleRole::Panel, "", nullptr, shown, asFocusable},
        {wnd.Label2, TAccessibleRole::Label, "Anzahl der Schuesse", nullptr, shown, asFocusable},
        {wnd.Label1, TAccessibleRole::Label, "Geschwindigkeit", nullptr, shown, asFocusable},
        // Named by their labels only, never twice.
        {wnd.Edit1, TAccessibleRole::SpinButton, "", wnd.Label2, shown | asFocusable | asEditable | asSingleLine, asFocused},
        {wnd.TrackBar1, TAccessibleRole::Slider, "", wnd.Label1, shown | asFocusable | asFocused | asHorizontal, asEditable},
        {wnd.Panel1, TAccessibleRole::Panel, "", nullptr, shown, asFocusable},
        {wnd.BitBtn1, TAccessibleRole::PushButton, "Beenden", nullptr, shown | asFocusable, asDefault | asFocused},
        {wnd.BitBtn2, TAccessibleRole::PushButton, "Start", nullptr, shown | asFocusable, asDefault},
        {wnd.BitBtn3, TAccessibleRole::PushButton, "Info", nullptr, shown | asFocusable, asDefault},
        // The arrows are part of the spin button; the picture says nothing.
        {wnd.UpDown1, TAccessibleRole::None, "", nullptr, 0, 0},
        {wnd.Image1, TAccessibleRole::None, "", nullptr, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->Name().str());
        EXPECT_EQ(row.control->AccessibleRole(), row.role);
        EXPECT_EQ(row.control->AccessibleName().str(), row.name);
        EXPECT_EQ(row.control->AccessibleLabelledBy(), row.labelledBy);
        if (row.labelledBy) {
            EXPECT_EQ(row.labelledBy->AccessibleLabelFor(), row.control);
        }
        const unsigned states = row.control->AccessibleStates();
        EXPECT_EQ(states & row.present, row.present) << std::hex << states;
        EXPECT_EQ(states & row.absent, 0u) << std::hex << states;
        EXPECT_EQ(row.control->HasAccessiblePress(), row.role == TAccessibleRole::PushButton);
        EXPECT_EQ(row.control->AccessibleValue().has_value(),
                  row.role == TAccessibleRole::SpinButton || row.role == TAccessibleRole::Slider);
    }
    // Screen coordinates: the form's client origin plus each parent's offset.
    const RECT edit = wnd.Edit1->AccessibleBounds();
    EXPECT_EQ(edit.left, wnd.Left() + wnd.GroupBox1->Left() + wnd.Edit1->Left());
    EXPECT_EQ(edit.bottom - edit.top, wnd.Edit1->Height());
}

TEST_F(FacesTest, TheTreeFromTheApplicationDownIsConsistent) {
    IAccessible& application = app->AccessibleApplication();
    app->SetTitle("Der Flitzquast");
    EXPECT_EQ(application.AccessibleRole(), TAccessibleRole::Application);
    EXPECT_EQ(application.AccessibleName().str(), "Der Flitzquast");
    TMainWnd wnd(nullptr);
    EXPECT_EQ(application.AccessibleChildCount(), 0) << "a hidden form is in the tree";
    wnd.Show();
    ASSERT_EQ(application.AccessibleChildCount(), 1);
    EXPECT_EQ(application.AccessibleChild(0), &wnd);
    // Dialog, group box, two labels, spin button, slider, panel, three buttons.
    EXPECT_EQ(CheckTree(application), 11);
    EXPECT_EQ(wnd.AccessibleChildCount(), 4);
    EXPECT_EQ(wnd.GroupBox1->AccessibleChildCount(), 5);
    wnd.Hide();
    EXPECT_EQ(application.AccessibleChildCount(), 0);
}

TEST_F(FacesTest, ValuesComeFromTheArrowsAndTheSliderAndAreSetAsTheUserWould) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    const auto value = [](const TControl* control) { return control->AccessibleValue().value(); };
    EXPECT_EQ(value(wnd.Edit1).current, 10);
    EXPECT_EQ(value(wnd.Edit1).minimum, 5);
    EXPECT_EQ(value(wnd.Edit1).maximum, 35);
    EXPECT_EQ(value(wnd.Edit1).step, 1);
    EXPECT_EQ(value(wnd.TrackBar1).current, 5);
    EXPECT_EQ(value(wnd.TrackBar1).minimum, 0);
    EXPECT_EQ(value(wnd.TrackBar1).maximum, 10);

    // Typed text counts as the arrows would read it; past the range it stands at the end.
    wnd.Edit1->SetText("17");
    EXPECT_EQ(value(wnd.Edit1).current, 17);
    wnd.Edit1->SetText("400");
    EXPECT_EQ(value(wnd.Edit1).current, 35);
    wnd.Edit1->SetText("viele");
    EXPECT_EQ(value(wnd.Edit1).current, 10) << "not a number: the last position";

    wnd.Edit1->SetAccessibleValue(99);
    EXPECT_EQ(wnd.Edit1->Text().str(), "35");
    EXPECT_EQ(wnd.UpDown1->Position(), 35);
    wnd.Edit1->SetAccessibleValue(-3);
    EXPECT_EQ(wnd.Edit1->Text().str(), "5");
    wnd.TrackBar1->SetAccessibleValue(7.4);
    EXPECT_EQ(wnd.TrackBar1->Position(), 7);
    wnd.TrackBar1->SetAccessibleValue(1e12);
    EXPECT_EQ(wnd.TrackBar1->Position(), 10);

    // Under a modal window nothing a user could not change changes.
    EnableWindow(wnd.Handle(), FALSE);
    wnd.TrackBar1->SetAccessibleValue(2);
    wnd.Edit1->SetAccessibleValue(20);
    EXPECT_EQ(wnd.TrackBar1->Position(), 10);
    EXPECT_EQ(wnd.Edit1->Text().str(), "5");
}

TEST_F(FacesTest, PressingAButtonIsAClickUnlessItCouldNotBeClicked) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    EnableWindow(wnd.Handle(), FALSE);
    wnd.BitBtn1->AccessiblePress();
    EXPECT_TRUE(wnd.Visible()) << "pressed through a modal window";
    EnableWindow(wnd.Handle(), TRUE);
    wnd.BitBtn1->SetEnabled(false);
    wnd.BitBtn1->AccessiblePress();
    EXPECT_TRUE(wnd.Visible()) << "a disabled button pressed";
    wnd.BitBtn1->SetEnabled(true);
    // Beenden closes the form, which hides it when it is not the main form.
    wnd.BitBtn1->AccessiblePress();
    EXPECT_FALSE(wnd.Visible());
}

TEST_F(FacesTest, TheResultsDialogDescribesItselfWithItsScore) {
    TSiegerWnd results(nullptr);
    results.Label2->SetCaption("Sch\xFC" "sse: 10");
    results.Label3->SetCaption("Treffer: 3");
    EXPECT_EQ(results.AccessibleRole(), TAccessibleRole::Dialog);
    EXPECT_EQ(results.AccessibleName().str(), "Auswertung ...");
    // The long text is read anyway when the dialog opens; the score would not be.
    EXPECT_EQ(results.AccessibleDescription().ToUtf8(), "Schüsse: 10, Treffer: 3");
    TMainWnd start(nullptr);
    EXPECT_EQ(start.AccessibleDescription().str(), "") << "labels that name controls describe nothing";
}

TEST_F(FacesTest, AnInfoBoxIsAnAlertThatReadsItsText) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    IAccessible& application = app->AccessibleApplication();
    int waits = 0;
    std::string role, text, button;
    backend->SetWaitHook([&] {
        ++waits;
        if (application.AccessibleChildCount() != 2) return;
        IAccessible* box = application.AccessibleChild(1);
        role = box->AccessibleRole() == TAccessibleRole::Alert ? "alert" : "other";
        EXPECT_TRUE(box->AccessibleStates() & asModal);
        for (int i = 0; i < box->AccessibleChildCount(); ++i) {
            IAccessible* child = box->AccessibleChild(i);
            if (child->AccessibleRole() == TAccessibleRole::Label) text = child->AccessibleText().str();
            if (child->HasAccessiblePress()) {
                button = child->AccessibleName().str();
                child->AccessiblePress();
                // Pressed from a wait: the loop must come round to see it.
                PostMessage(nullptr, 0, 0, 0);
            }
        }
    });
    wnd.BitBtn3->AccessiblePress();
    backend->SetWaitHook(nullptr);
    EXPECT_EQ(role, "alert");
    EXPECT_EQ(text.rfind("Der Flitzquast\n", 0), 0u) << text;
    EXPECT_EQ(button, "OK");
    EXPECT_EQ(application.AccessibleChildCount(), 1) << "the box is still in the tree";
    EXPECT_GT(waits, 0);
}

}  // namespace
