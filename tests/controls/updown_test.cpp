#include <gtest/gtest.h>

#include <climits>

#include "platform/controls/edit.h"
#include "platform/controls/updown.h"
#include "platform/system/sysutils.h"
#include "tests/support/session.h"

namespace {

class UpDownTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        edit = new TEdit(testForm.get());
        edit->SetParent(testForm.get());
        edit->SetBounds(33, 50, 97, 21);
        edit->SetTabOrder(0);
        upDown = new TUpDown(testForm.get());
        upDown->SetParent(testForm.get());
        upDown->SetBounds(130, 50, 15, 21);
        upDown->SetMin(5);
        upDown->SetMax(35);
        upDown->SetPosition(10);
        upDown->SetAssociate(edit);
        Show();
    }

    TEdit* edit = nullptr;
    TUpDown* upDown = nullptr;
};

TEST_F(UpDownTest, StopsAtTheEndsUnlessItWraps) {
    struct Case {
        bool wrap;
        short start;
        bool up;
        int steps;
        short expected;
        int increment = 1;
    } cases[] = {
        {false, 34, true, 3, 35}, {false, 6, false, 3, 5},
        {true, 34, true, 2, 5},   {true, 6, false, 2, 35},
        {false, 10, true, 1, 11}, {false, 10, false, 1, 9},
        // Increments from a form description that no int sum can hold.
        {false, 10, true, 1, 35, INT_MAX}, {true, 10, true, 1, 5, INT_MAX},
        {false, 10, false, 1, 5, INT_MAX}, {false, 10, false, 1, 35, INT_MIN},
    };
    for (const Case& c : cases) {
        upDown->SetWrap(c.wrap);
        upDown->SetIncrement(c.increment);
        upDown->SetPosition(c.start);
        for (int i = 0; i < c.steps; ++i) upDown->Step(c.up);
        EXPECT_EQ(upDown->Position(), c.expected) << "wrap " << c.wrap << " from " << c.start << (c.up ? " up " : " down ")
                                                  << c.steps << " by " << c.increment;
        EXPECT_EQ(edit->Text(), System::IntToStr(c.expected));
    }
}

TEST_F(UpDownTest, PositionReadsTheBuddysText) {
    struct Case {
        const char* typed;
        short expected;
    } cases[] = {
        {"20", 20}, {"99", 35}, {"abc", 10}, {" 7 ", 7}, {"-3", 5}, {"", 10}, {"12x", 10},
        {"99999999999999999999999", 35}, {"5", 5}, {"35", 35},
    };
    for (const Case& c : cases) {
        upDown->SetPosition(10);
        edit->SetText(c.typed);
        EXPECT_EQ(upDown->Position(), c.expected) << "typed '" << c.typed << "'";
        EXPECT_EQ(edit->Text(), System::IntToStr(c.expected)) << "typed '" << c.typed << "'";
    }
}

TEST_F(UpDownTest, TypedDigitsCountAndArrowKeysStepInTheBuddy) {
    Key(VK_TAB);   // from nowhere to the edit, selecting its text
    ASSERT_TRUE(edit->Focused());
    Type("20");
    EXPECT_EQ(edit->Text(), "20");
    EXPECT_EQ(upDown->Position(), 20);
    Key(VK_UP);
    EXPECT_EQ(edit->Text(), "21");
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(upDown->Position(), 19);
    upDown->SetArrowKeys(false);
    Key(VK_UP);
    EXPECT_EQ(upDown->Position(), 19);
}

TEST_F(UpDownTest, ArrowButtonsStepAndRepeatWhileHeld) {
    Click(upDown, 7, 3);
    EXPECT_EQ(upDown->Position(), 11);
    Click(upDown, 7, 17);
    EXPECT_EQ(upDown->Position(), 10);

    // Held: one step at once, the first repeat after 400 ms, then every 100 ms.
    MouseOn(BackendEvent::Kind::MouseDown, upDown, 7, 3);
    RunFor(950);
    MouseOn(BackendEvent::Kind::MouseUp, upDown, 7, 3);
    EXPECT_EQ(upDown->Position(), 10 + 1 + 6);
    RunFor(500);
    EXPECT_EQ(upDown->Position(), 17) << "repeating after the release";

    // Held at the top: no wrap.
    MouseOn(BackendEvent::Kind::MouseDown, upDown, 7, 3);
    RunFor(3000);
    MouseOn(BackendEvent::Kind::MouseUp, upDown, 7, 3);
    EXPECT_EQ(upDown->Position(), 35);
}

TEST_F(UpDownTest, AssociatingNarrowsTheBuddyOnlyWhenNotLaidOutYet) {
    // The fixture's pair was laid out already.
    EXPECT_EQ(edit->Width(), 97);
    EXPECT_EQ(upDown->Left(), 130);

    auto* other = new TEdit(testForm.get());
    other->SetParent(testForm.get());
    other->SetBounds(10, 100, 121, 21);
    auto* arrows = new TUpDown(testForm.get());
    arrows->SetParent(testForm.get());
    arrows->SetBounds(200, 10, 15, 25);
    arrows->SetAssociate(other);
    EXPECT_EQ(other->Width(), 106);
    const RECT expected{116, 100, 131, 121};
    EXPECT_EQ(arrows->BoundsRect(), expected);
    EXPECT_EQ(other->Text(), "0");
}

TEST_F(UpDownTest, ABuddyThatGoesIsForgotten) {
    delete edit;
    edit = nullptr;
    EXPECT_EQ(upDown->Associate(), nullptr);
    upDown->Step(true);
    EXPECT_EQ(upDown->Position(), 11);
}

}  // namespace
