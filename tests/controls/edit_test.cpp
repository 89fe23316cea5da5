/*
 * Drives a TEdit through simulated mouse and keyboard input and checks its text, selection, change
 * events and the caret's pixels. The fixture puts the edit and a button on the session's form, so
 * that the button can take the focus away from the edit. A test sets a text, brings the focus in
 * by click or Tab, sends input, then reads back properties of the edit or pixels of the form. The
 * changes counter is shared through OnChange, which is attached before the form is shown, so a
 * test that counts has to reset it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "tests/support/session.h"

namespace {

class EditTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        button = new TBitBtn(testForm.get());
        button->SetParent(testForm.get());
        button->SetBounds(10, 100, 75, 25);
        // The button comes before the edit in the tab order, so one Tab from the button lands in
        // the edit.
        button->SetTabOrder(0);
        edit = new TEdit(testForm.get());
        edit->SetParent(testForm.get());
        edit->SetBounds(10, 10, 150, 21);
        edit->SetTabOrder(1);
        edit->OnChange = [this](System::TObject*) { ++changes; };
        Show();
    }

    // Focus by mouse, caret at the end, nothing selected.
    void Start(const char* text) {
        edit->SetText(text);
        // The click brings the focus; End then puts the caret behind the last letter wherever the
        // click landed.
        Click(edit, 140, 10);
        Key(VK_END);
    }

    TBitBtn* button = nullptr;
    TEdit* edit = nullptr;
    int changes = 0;
};

TEST_F(EditTest, KeysEditAtTheCaretAndSelectWithShift) {
    struct Step {
        int key;        // 0: type text
        bool shift;
        const char* text;
    };
    // The last case shows a rule that is easy to break: in "abc" Shift+Left selects the "c", and
    // the plain Left then drops the selection at its left edge, 2, without moving on to 1, so "-"
    // gives "ab-c". The case before it checks that Delete at the end and Backspace at the start
    // leave the text alone.
    struct Case {
        const char* start;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"Hallo", {{0, false, "!"}}, "Hallo!"},
        {"Hallo", {{VK_BACK, false, ""}}, "Hall"},
        {"Hallo", {{VK_HOME, false, ""}, {VK_DELETE, false, ""}}, "allo"},
        {"Hallo", {{VK_LEFT, false, ""}, {VK_LEFT, false, ""}, {0, false, "X"}}, "HalXlo"},
        {"Hallo", {{VK_HOME, false, ""}, {VK_RIGHT, false, ""}, {VK_BACK, false, ""}}, "allo"},
        {"Hallo", {{VK_LEFT, true, ""}, {VK_LEFT, true, ""}, {0, false, "p"}}, "Halp"},
        {"Hallo", {{VK_HOME, true, ""}, {VK_DELETE, false, ""}}, ""},
        {"Hallo", {{VK_HOME, false, ""}, {VK_END, true, ""}, {0, false, "Tsch\xFC\xDF"}}, "Tsch\xFC\xDF"},
        {"ab", {{VK_END, false, ""}, {VK_DELETE, false, ""}, {VK_HOME, false, ""}, {VK_BACK, false, ""}}, "ab"},
        {"abc", {{VK_LEFT, true, ""}, {VK_LEFT, false, ""}, {0, false, "-"}}, "ab-c"},
    };
    for (const Case& c : cases) {
        Start(c.start);
        for (const Step& s : c.steps) {
            if (s.key)
                Key(s.key, s.shift);
            else
                Type(s.text);
        }
        EXPECT_EQ(edit->Text().str(), std::string(c.expected)) << "starting from '" << c.start << "'";
    }
}

TEST_F(EditTest, TabSelectsAllAndAClickPlacesTheCaret) {
    edit->SetText("10");
    // Starting from the button makes the edit gain the focus by Tab, which selects the text; the
    // click further down must not.
    button->SetFocus();
    Drain();
    Key(VK_TAB);
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelText(), "10");
    // Typing replaces the selected "10"; without the selection the old digits would remain.
    Type("7");
    EXPECT_EQ(edit->Text(), "7");

    button->SetFocus();
    Drain();
    edit->SetText("Hallo");
    Click(edit, 3, 10);   // before the first letter
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->SelStart(), 0);
}

TEST_F(EditTest, DraggingTheMouseSelects) {
    edit->SetText("Hallo Welt");
    // The drag runs from left of the first letter to near the right edge, past the end of the
    // text.
    MouseOn(BackendEvent::Kind::MouseDown, edit, 3, 10);
    MouseOn(BackendEvent::Kind::MouseMove, edit, 145, 10);
    MouseOn(BackendEvent::Kind::MouseUp, edit, 145, 10);
    EXPECT_EQ(edit->SelText(), "Hallo Welt");
    // The anchor is still at 0 from the mouse-down, so extending to the same end selects the same
    // text.
    Click(edit, 145, 10, true);
    EXPECT_EQ(edit->SelText(), "Hallo Welt") << "shift-click keeps the anchor";
    EXPECT_GT(CountPixels(edit, 0x000080), 20) << "the selection is highlighted";
}

TEST_F(EditTest, ChangesAreReportedPerEdit) {
    Start("ab");
    // Start has already set a text, so counting begins here. Two letters and one Backspace make 3;
    // Right at the end of "abc" adds nothing.
    changes = 0;
    Type("cd");
    Key(VK_BACK);
    Key(VK_RIGHT);   // no change
    EXPECT_EQ(changes, 3);
}

TEST_F(EditTest, TheCaretBlinksOnlyWhileFocused) {
    Start("");
    const int lineAt = 3;   // the caret's column for an empty text
    // Counts black pixels down one column. The later checks ask for fewer than at first, not for
    // none, so other black in that column does no harm.
    auto caretPixels = [&] {
        int count = 0;
        for (int y = 0; y < edit->Height(); ++y) {
            const POINT p = OnForm(edit, lineAt, y);
            if (Pixel(p.x, p.y) == 0x000000) ++count;
        }
        return count;
    };
    const int shown = caretPixels();
    EXPECT_GT(shown, 5);
    RunFor(600);
    EXPECT_LT(caretPixels(), shown) << "blinked off";
    button->SetFocus();
    RunFor(1200);
    EXPECT_LT(caretPixels(), shown);
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInside) {
    // The caret is the only column of black as tall as a line.
    auto caretColumns = [&] {
        int columns = 0;
        for (int x = 2; x < edit->Width() - 2; ++x) {
            int black = 0;
            for (int y = 2; y < edit->Height() - 2; ++y) {
                const POINT p = OnForm(edit, x, y);
                if (Pixel(p.x, p.y) == 0x000000) ++black;
            }
            // With a height of 21 the scan covers rows 2 to 18, 17 in all, and 12 black ones mark
            // the caret. A count of 0 columns would mean that the caret was scrolled out of view.
            if (black >= 12) ++columns;
        }
        return columns;
    };
    Start("");
    Type(std::string(40, 'W'));
    EXPECT_EQ(caretColumns(), 1) << "at the end of a text wider than the field";
    Key(VK_HOME);
    EXPECT_EQ(caretColumns(), 1) << "back at the start";
    Key(VK_END);
    EXPECT_EQ(caretColumns(), 1);
}

}  // namespace
