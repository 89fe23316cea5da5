/*
 * Checks how a TLabel sizes itself to its caption, draws its text and stays out of the tab order.
 * Expected widths come from measuring the same text on a separate canvas, so they follow the font
 * in use rather than fixed numbers. The remaining tests show the form and look at its pixels or at
 * the control that has the focus.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/trackbar.h"
#include "platform/graphics/canvas.h"
#include "tests/support/session.h"

namespace {

using LabelTest = SessionTest;

// The canvas must get the label's own font; measured in another, the widths would not be
// comparable.
int Measure(const TFont& font, const char* text) {
    TCanvas canvas;
    *canvas.Font() = font;
    return canvas.TextWidth(text);
}

TEST_F(LabelTest, AutoSizeTakesTheTextsWidth) {
    auto* label = new TLabel(testForm.get());
    label->SetParent(testForm.get());
    label->SetBounds(33, 26, 10, 10);
    label->SetCaption("Anzahl der Schuesse");
    const int width = Measure(label->Font(), "Anzahl der Schuesse");
    // Rules out a match between two widths that are both zero or far too small.
    ASSERT_GT(width, 50);
    EXPECT_EQ(label->Width(), width);
    EXPECT_GT(label->Height(), 8);

    label->SetCaption("Geschwindigkeit");
    EXPECT_EQ(label->Width(), Measure(label->Font(), "Geschwindigkeit"));

    // A copy, so the label changes when SetFont hands it back, and has to size itself again.
    TFont larger = label->Font();
    larger.Height = -13;
    label->SetFont(larger);
    EXPECT_EQ(label->Width(), Measure(larger, "Geschwindigkeit"));
}

TEST_F(LabelTest, FixedOrRightAlignedSizes) {
    auto* fixed = new TLabel(testForm.get());
    fixed->SetParent(testForm.get());
    // Switched off before the bounds and the caption are set, so that the text can't replace the
    // width of 121.
    fixed->SetAutoSize(false);
    fixed->SetBounds(24, 80, 121, 13);
    fixed->SetCaption("Sch\xFCsse: 10");
    EXPECT_EQ(fixed->Width(), 121);

    auto* right = new TLabel(testForm.get());
    right->SetParent(testForm.get());
    right->SetAlignment(taRightJustify);
    right->SetBounds(100, 10, 50, 13);   // right edge at 150
    right->SetCaption("Treffer: 0");
    // With right alignment the width follows the caption and the left edge gives way: 100 + 50 =
    // 150 must still be the right edge.
    EXPECT_EQ(right->Left() + right->Width(), 150);

    auto* wrapped = new TLabel(testForm.get());
    wrapped->SetParent(testForm.get());
    wrapped->SetWordWrap(true);
    wrapped->SetBounds(0, 0, 90, 13);
    wrapped->SetCaption("Hier nun die Auswertung der Treffer");
    // Wrapping keeps the width and lets the height grow instead, here to at least two lines of 13.
    EXPECT_EQ(wrapped->Width(), 90);
    EXPECT_GE(wrapped->Height(), 2 * 13) << "more than one line";
}

TEST_F(LabelTest, TextIsDrawnInsideTheLabelOnTheFace) {
    auto* label = new TLabel(testForm.get());
    label->SetParent(testForm.get());
    label->SetBounds(20, 20, 10, 10);
    label->SetCaption("Info");
    Show();
    EXPECT_GT(CountDarkPixels(label), 10);
    // The pixels right of it stay the form's face.
    EXPECT_EQ(Pixel(20 + label->Width() + 2, 20 + label->Height() / 2), 0xC0C0C0u);
}

TEST_F(LabelTest, TabFollowsTabOrderAndSkipsLabels) {
    // The tab orders run against the order of creation, so following the latter would give a
    // different sequence.
    auto add = [&](TWinControl* c, int left, int tabOrder) {
        c->SetParent(testForm.get());
        c->SetBounds(left, 150, 60, 25);
        c->SetTabOrder(tabOrder);
    };
    auto* edit = new TEdit(testForm.get());
    auto* label = new TLabel(testForm.get());
    label->SetParent(testForm.get());
    label->SetCaption("Label");
    auto* bar = new TTrackBar(testForm.get());
    auto* button = new TBitBtn(testForm.get());
    add(edit, 10, 2);
    add(bar, 80, 1);
    add(button, 150, 0);
    Show();
    std::vector<TWinControl*> seen;
    for (int i = 0; i < 4; ++i) {
        Key(VK_TAB);
        seen.push_back(FindControl(GetFocus()));
    }
    // The focus starts on the button, order 0. Tab goes to the bar (1) and the edit (2), wraps
    // round to the button and reaches the bar again; the label never appears.
    const std::vector<TWinControl*> expected{bar, edit, button, bar};
    EXPECT_EQ(seen, expected);
    // From the bar, order 1, one step back is the button, order 0.
    Key(VK_TAB, true);
    EXPECT_EQ(FindControl(GetFocus()), button) << "Shift+Tab goes back";
}

}  // namespace
