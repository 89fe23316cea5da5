#include <gtest/gtest.h>

#include "platform/controls/trackbar.h"
#include "tests/support/session.h"

namespace {

class TrackBarTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        bar = new TTrackBar(testForm.get());
        bar->SetParent(testForm.get());
        bar->SetBounds(25, 122, 150, 45);
        bar->SetTickMarks(tmBoth);
        bar->SetPosition(5);
        bar->SetTabOrder(0);
        bar->OnChange = [this](System::TObject*) { ++changes; };
        Show();
        bar->SetFocus();
        Drain();
    }

    TTrackBar* bar = nullptr;
    int changes = 0;
};

TEST_F(TrackBarTest, KeysMoveByLineAndPageAndClamp) {
    struct Case {
        int start;
        int key;
        int expected;
    } cases[] = {
        {5, VK_RIGHT, 6}, {5, VK_DOWN, 6}, {5, VK_LEFT, 4}, {5, VK_UP, 4},
        {5, VK_NEXT, 7},  {5, VK_PRIOR, 3}, {5, VK_HOME, 0}, {5, VK_END, 10},
        {10, VK_RIGHT, 10}, {0, VK_LEFT, 0}, {9, VK_NEXT, 10}, {1, VK_PRIOR, 0},
    };
    for (const Case& c : cases) {
        bar->SetPosition(c.start);
        Key(c.key);
        EXPECT_EQ(bar->Position(), c.expected) << "from " << c.start << " key " << c.key;
    }
}

TEST_F(TrackBarTest, ClicksBesideTheThumbPageTowardsThemAndDraggingFollows) {
    const RECT thumb = bar->ThumbRect();
    const int y = (thumb.top + thumb.bottom) / 2;
    Click(bar, thumb.right + 20, y);
    EXPECT_EQ(bar->Position(), 7);
    Click(bar, bar->ThumbRect().left - 20, y);
    EXPECT_EQ(bar->Position(), 5);

    const int grab = (bar->ThumbRect().left + bar->ThumbRect().right) / 2;
    MouseOn(BackendEvent::Kind::MouseDown, bar, grab, y);
    MouseOn(BackendEvent::Kind::MouseMove, bar, bar->PositionToPixel(8), y);
    EXPECT_EQ(bar->Position(), 8);
    MouseOn(BackendEvent::Kind::MouseMove, bar, 400, y);   // far outside: the end
    EXPECT_EQ(bar->Position(), 10);
    MouseOn(BackendEvent::Kind::MouseUp, bar, 400, y);
    MouseOn(BackendEvent::Kind::MouseMove, bar, bar->PositionToPixel(2), y);
    EXPECT_EQ(bar->Position(), 10) << "the drag ended with the release";
}

TEST_F(TrackBarTest, ChangesAreReportedOncePerChange) {
    changes = 0;
    Key(VK_RIGHT);
    Key(VK_END);
    Key(VK_END);
    EXPECT_EQ(changes, 2);
}

TEST_F(TrackBarTest, RangeChangesKeepThePositionInside) {
    bar->SetMax(3);
    EXPECT_EQ(bar->Position(), 3);
    bar->SetMin(8);
    EXPECT_EQ(bar->Max(), 8);
    EXPECT_EQ(bar->Position(), 8);
}

TEST_F(TrackBarTest, ThumbSitsAtThePositionsPixel) {
    for (int p : {0, 5, 10}) {
        bar->SetPosition(p);
        const RECT thumb = bar->ThumbRect();
        EXPECT_EQ((thumb.left + thumb.right - 1) / 2, bar->PositionToPixel(p));
    }
    EXPECT_LT(bar->PositionToPixel(0), bar->PositionToPixel(1));
    EXPECT_LT(bar->PositionToPixel(9), bar->PositionToPixel(10));
    EXPECT_LE(bar->PositionToPixel(10) + 5, bar->Width() - 1);
}

}  // namespace
