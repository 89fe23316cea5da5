#include <gtest/gtest.h>

#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/graphics/bitmap.h"
#include "tests/support/session.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

class BitBtnTest : public SessionTest {
protected:
    TBitBtn* Button(int left, int tabOrder, int* clicks) {
        auto* button = new TBitBtn(testForm.get());
        button->SetParent(testForm.get());
        button->SetBounds(left, 200, 85, 25);
        button->SetTabOrder(tabOrder);
        button->OnClick = [clicks](System::TObject*) { ++*clicks; };
        return button;
    }
};

TEST_F(BitBtnTest, AClickCountsOnlyWhenReleasedOverTheButton) {
    int clicks = 0;
    TBitBtn* button = Button(20, 0, &clicks);
    Show();
    Click(button, 40, 12);
    EXPECT_EQ(clicks, 1);

    MouseOn(BackendEvent::Kind::MouseDown, button, 40, 12);
    MouseOn(BackendEvent::Kind::MouseMove, button, 200, 12);
    MouseOn(BackendEvent::Kind::MouseUp, button, 200, 12);
    EXPECT_EQ(clicks, 1) << "released outside";

    MouseOn(BackendEvent::Kind::MouseDown, button, 40, 12);
    MouseOn(BackendEvent::Kind::MouseMove, button, 200, 12);
    MouseOn(BackendEvent::Kind::MouseMove, button, 40, 12);
    MouseOn(BackendEvent::Kind::MouseUp, button, 40, 12);
    EXPECT_EQ(clicks, 2) << "moved out and back before the release";
}

TEST_F(BitBtnTest, EnterPressesTheDefaultAndEscapeTheCancelButtonFromAnywhere) {
    int okClicks = 0, cancelClicks = 0;
    TBitBtn* ok = Button(20, 1, &okClicks);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    TBitBtn* cancel = Button(120, 2, &cancelClicks);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* edit = new TEdit(testForm.get());
    edit->SetParent(testForm.get());
    edit->SetTabOrder(0);
    Show();
    edit->SetFocus();
    Drain();

    Key(VK_RETURN);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(testForm->ModalResult(), mrOk);
    Key(VK_ESCAPE);
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_EQ(testForm->ModalResult(), mrCancel);

    // A focused button takes Enter itself.
    cancel->SetFocus();
    Drain();
    Key(VK_RETURN);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 2);
}

TEST_F(BitBtnTest, SpacePressesTheFocusedButtonOnRelease) {
    int clicks = 0;
    TBitBtn* button = Button(20, 0, &clicks);
    Show();
    button->SetFocus();
    Drain();
    Send(KeyEventTo(nullptr, VK_SPACE, true));
    EXPECT_EQ(clicks, 0);
    Send(KeyEventTo(nullptr, VK_SPACE, false));
    EXPECT_EQ(clicks, 1);
}

TEST_F(BitBtnTest, ADisabledButtonShowsItsSecondGlyphAndIgnoresClicks) {
    // Cell one red, cell two blue, on a white background that the bottom-left pixel makes transparent.
    TBitmap glyph;
    glyph.SetSize(32, 16);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) {
            glyph.Surface().Row(y)[x] = kRed;
            glyph.Surface().Row(y)[16 + x] = kBlue;
        }
    int clicks = 0;
    TBitBtn* button = Button(20, 0, &clicks);
    button->SetGlyph(glyph);
    button->SetNumGlyphs(2);
    button->SetCaption("Start");
    Show();
    EXPECT_EQ(CountPixels(button, kRed), 64);
    EXPECT_EQ(CountPixels(button, kBlue), 0);
    // The bevel's white lines only: the glyph's 192 white background pixels stay out.
    EXPECT_LT(CountPixels(button, 0xFFFFFF), 300);

    button->SetEnabled(false);
    Drain();
    EXPECT_EQ(CountPixels(button, kRed), 0);
    EXPECT_EQ(CountPixels(button, kBlue), 64);
    Click(button, 40, 12);
    EXPECT_EQ(clicks, 0);
}

TEST_F(BitBtnTest, KindOkBringsCaptionGlyphDefaultAndModalResult) {
    int clicks = 0;
    TBitBtn* button = Button(20, 0, &clicks);
    button->SetKind(bkOK);
    EXPECT_EQ(button->Caption(), "OK");
    EXPECT_TRUE(button->Default());
    EXPECT_EQ(button->ModalResult(), mrOk);
    EXPECT_EQ(button->NumGlyphs(), 2);
    ASSERT_FALSE(button->Glyph()->Empty());
    Show();
    EXPECT_GT(CountPixels(button, 0x00FF00), 5) << "the green tick";
    Click(button, 40, 12);
    EXPECT_EQ(testForm->ModalResult(), mrOk);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BitBtnTest, PressedLookShiftsTheContent) {
    int clicks = 0;
    TBitBtn* button = Button(20, 0, &clicks);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Surface().Row(8)[8] = kRed;
    button->SetGlyph(glyph);
    Show();
    auto redAt = [&]() {
        for (int y = 0; y < button->Height(); ++y)
            for (int x = 0; x < button->Width(); ++x) {
                const POINT p = OnForm(button, x, y);
                if (Pixel(p.x, p.y) == kRed) return POINT{x, y};
            }
        return POINT{-1, -1};
    };
    auto inner = [&]() { return Pixel(OnForm(button, 1, 1).x, OnForm(button, 1, 1).y); };
    const POINT up = redAt();
    EXPECT_EQ(inner(), 0xFFFFFFu) << "raised: the white line at the top left";
    MouseOn(BackendEvent::Kind::MouseDown, button, 40, 12);
    const POINT down = redAt();
    EXPECT_EQ(inner(), 0x808080u) << "pressed: grey inside the black frame";
    EXPECT_EQ(Pixel(OnForm(button, 0, 0).x, OnForm(button, 0, 0).y), 0x000000u);
    MouseOn(BackendEvent::Kind::MouseUp, button, 40, 12);
    EXPECT_EQ(down.x, up.x + 1);
    EXPECT_EQ(down.y, up.y + 1);
}

}  // namespace
