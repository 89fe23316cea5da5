// What a screen reader is told as it happens: a window shown, activated and
// hidden, the focus moving, values typed or stepped, a caption changed, a
// control gone; in the order it happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "forms/gameclasses.h"
#include "forms/MainWindow.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/updown.h"
#include "tests/support/session.h"

namespace {

using Change = TAccessibleChange;

class Changes final : public IAccessibleObserver {
public:
    struct Seen {
        const IAccessible* object;
        Change change;
    };
    void AccessibleChanged(IAccessible& object, Change change) override { seen.push_back({&object, change}); }
    // Where it was first seen after position from; -1 when not, or when
    // from is -1 itself (after something never seen).
    int Find(const IAccessible* object, Change change, int from = 0) const {
        if (from < 0) return -1;
        for (int i = from; i < static_cast<int>(seen.size()); ++i)
            if (seen[static_cast<std::size_t>(i)].object == object && seen[static_cast<std::size_t>(i)].change == change) return i;
        return -1;
    }
    std::vector<Seen> seen;
};

class ChangesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterGameClasses();
        SetAccessibleObserver(&changes);
    }
    void Press(int virtualKey, bool shift = false) {
        Input(KeyEvent(virtualKey, true, shift));
        Input(KeyEvent(virtualKey, false, shift));
        Drain();
    }
    Changes changes;
};

TEST_F(ChangesTest, AWindowShownIsActivatedThenItsFocusArrives) {
    TMainWnd wnd(nullptr);
    changes.seen.clear();
    wnd.Show();
    const int shown = changes.Find(&wnd, Change::Shown);
    const int activated = changes.Find(&wnd, Change::Activated);
    const int focused = changes.Find(wnd.TrackBar1, Change::Focused);
    ASSERT_GE(shown, 0);
    EXPECT_GT(activated, shown);
    EXPECT_GT(focused, activated);
    wnd.Hide();
    EXPECT_GE(changes.Find(&wnd, Change::Hidden), 0);
}

TEST_F(ChangesTest, TabSteppingAndTypingAreToldAsTheyHappen) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    Drain();
    changes.seen.clear();
    Press(VK_TAB);
    EXPECT_GE(changes.Find(wnd.Edit1, Change::Focused), 0);
    Press(VK_UP);
    EXPECT_EQ(wnd.Edit1->Text().str(), "11");
    EXPECT_GE(changes.Find(wnd.Edit1, Change::Value), 0);
    changes.seen.clear();
    Press(VK_BACK);
    Type("8");
    EXPECT_EQ(wnd.Edit1->Text().str(), "8") << "the stepped number is selected, as on arriving";
    EXPECT_EQ(std::count_if(changes.seen.begin(), changes.seen.end(),
                            [&](const Changes::Seen& s) { return s.object == wnd.Edit1 && s.change == Change::Value; }),
              2);
    Press(VK_TAB, true);
    ASSERT_TRUE(wnd.TrackBar1->Focused());
    changes.seen.clear();
    Press(VK_RIGHT);
    EXPECT_EQ(wnd.TrackBar1->Position(), 6);
    EXPECT_GE(changes.Find(wnd.TrackBar1, Change::Value), 0);
    // Not moved, not told.
    changes.seen.clear();
    wnd.TrackBar1->SetPosition(6);
    EXPECT_EQ(changes.Find(wnd.TrackBar1, Change::Value), -1);
}

TEST_F(ChangesTest, NamesStatesAndControlsThatGo) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    changes.seen.clear();
    wnd.Label1->SetCaption("Tempo");
    EXPECT_GE(changes.Find(wnd.Label1, Change::Name), 0);
    wnd.BitBtn2->SetEnabled(false);
    EXPECT_GE(changes.Find(wnd.BitBtn2, Change::States), 0);
    EXPECT_EQ(wnd.BitBtn2->AccessibleStates() & asEnabled, 0u);
    TBitBtn* gone = wnd.BitBtn3;
    delete gone;
    EXPECT_GE(changes.Find(gone, Change::Gone), 0);
    EXPECT_EQ(wnd.AccessibleChildCount(), 3);
    // With no one listening nothing is told.
    SetAccessibleObserver(nullptr);
    changes.seen.clear();
    wnd.Label1->SetCaption("Geschwindigkeit");
    EXPECT_TRUE(changes.seen.empty());
}

TEST_F(ChangesTest, AMessageBoxComesAndGoesOverItsOwner) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    Drain();
    changes.seen.clear();
    const IAccessible* box = nullptr;
    backend->SetWaitHook([&] {
        IAccessible& application = app->AccessibleApplication();
        if (application.AccessibleChildCount() < 2 || box) return;
        box = application.AccessibleChild(1);
        Input(KeyEvent(VK_RETURN, true));
        Input(KeyEvent(VK_RETURN, false));
    });
    wnd.BitBtn3->AccessiblePress();
    backend->SetWaitHook(nullptr);
    ASSERT_NE(box, nullptr) << "no box came up";
    const int shown = changes.Find(box, Change::Shown);
    const int activated = changes.Find(box, Change::Activated, shown);
    const int hidden = changes.Find(box, Change::Hidden, activated);
    ASSERT_GE(shown, 0);
    EXPECT_GT(activated, shown);
    EXPECT_GT(hidden, activated);
    EXPECT_GE(changes.Find(&wnd, Change::Activated, hidden), 0) << "the start dialog is not active again";
    EXPECT_GE(changes.Find(box, Change::Gone, hidden), 0);
}

}  // namespace
