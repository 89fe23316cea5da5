#include <gtest/gtest.h>

#include "platform/controls/groupbox.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "tests/support/session.h"

namespace {

using PanelTest = SessionTest;

constexpr std::uint32_t kWhite = 0xFFFFFF, kShadow = 0x808080, kFace = 0xC0C0C0;

TEST_F(PanelTest, BevelsOuterThenInner) {
    struct Case {
        TBevelCut outer, inner;
        std::uint32_t topLeft0, bottomRight0, topLeft1, bottomRight1;
    } cases[] = {
        {bvRaised, bvLowered, kWhite, kShadow, kShadow, kWhite},    // the start dialog's picture frame
        {bvLowered, bvRaised, kShadow, kWhite, kWhite, kShadow},    // the results dialog's panel
        {bvRaised, bvNone, kWhite, kShadow, kFace, kFace},
        {bvNone, bvNone, kFace, kFace, kFace, kFace},
    };
    for (const Case& c : cases) {
        auto* panel = new TPanel(testForm.get());
        panel->SetParent(testForm.get());
        panel->SetBounds(10, 10, 97, 105);
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        Show();
        const RECT r = panel->BoundsRect();
        EXPECT_EQ(Pixel(r.left, r.top + 20), c.topLeft0) << c.outer << "/" << c.inner;
        EXPECT_EQ(Pixel(r.right - 1, r.top + 20), c.bottomRight0) << c.outer << "/" << c.inner;
        EXPECT_EQ(Pixel(r.left + 20, r.top + 1), c.topLeft1) << c.outer << "/" << c.inner;
        EXPECT_EQ(Pixel(r.left + 20, r.bottom - 2), c.bottomRight1) << c.outer << "/" << c.inner;
        delete panel;
        Drain();
    }
}

TEST_F(PanelTest, ChildrenCoverTheCaptionAndStayInside) {
    auto* panel = new TPanel(testForm.get());
    panel->SetParent(testForm.get());
    panel->SetBounds(10, 10, 60, 40);
    panel->SetCaption("Panel1");
    Show();
    EXPECT_GT(CountDarkPixels(panel), 10) << "the caption shows";

    auto* cover = new TPanel(testForm.get());
    cover->SetParent(panel);
    cover->SetBounds(2, 2, 200, 36);   // wider than its parent
    cover->SetBevelOuter(bvNone);
    cover->SetColor(clWhite);
    Drain();
    EXPECT_EQ(CountDarkPixels(panel), 0) << "the child covers the caption";
    EXPECT_EQ(Pixel(75, 20), kFace) << "the child is clipped to the panel";
}

TEST_F(PanelTest, GroupBoxEtchedFrameAndCaption) {
    auto* group = new TGroupBox(testForm.get());
    group->SetParent(testForm.get());
    group->SetBounds(10, 10, 100, 60);
    Show();
    // Without a caption the top line runs along the whole width: grey over white.
    int line = -1;
    for (int y = 10; y < 30 && line < 0; ++y)
        if (Pixel(60, y) == kShadow) line = y;
    ASSERT_GE(line, 10);
    EXPECT_EQ(Pixel(60, line + 1), kWhite);
    EXPECT_EQ(Pixel(10, 60), kShadow) << "left line";
    EXPECT_EQ(Pixel(11, 60), kWhite);
    EXPECT_EQ(Pixel(20, line), kShadow);

    group->SetCaption("Titel");
    Drain();
    EXPECT_NE(Pixel(20, line), kShadow) << "the caption interrupts the line";
    EXPECT_EQ(Pixel(100, line), kShadow);
}

}  // namespace
