// The start dialog as its description builds it: the controls' settings,
// the tab order, and no default button.
#include <gtest/gtest.h>

#include <vector>

#include "forms/gameclasses.h"
#include "forms/MainWindow.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/edit.h"
#include "platform/controls/groupbox.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/updown.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture.h"
#include "platform/windows/window.h"
#include "tests/support/session.h"

namespace {

class StartDialogTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterGameClasses();
    }

    void Press(HWND window, int virtualKey) {
        PressKey(*backend, window, virtualKey);
        MSG msg;
        for (int guard = 0; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            ASSERT_LT(guard, 10'000) << "the queue never runs empty";
            DispatchMessage(&msg);
        }
    }

    static TWinControl* Focused(const TMainWnd& wnd) {
        for (TWinControl* c : std::vector<TWinControl*>{wnd.TrackBar1, wnd.Edit1, wnd.UpDown1, wnd.BitBtn1, wnd.BitBtn2,
                                                       wnd.BitBtn3, wnd.GroupBox1, wnd.Panel1})
            if (c->Focused()) return c;
        return nullptr;
    }
};

TEST_F(StartDialogTest, TheDescriptionSetsEveryControl) {
    TMainWnd wnd(nullptr);
    EXPECT_EQ(wnd.ClientWidth(), 367);
    EXPECT_EQ(wnd.ClientHeight(), 255);
    EXPECT_EQ(wnd.Caption(), System::AnsiString("Flitzquast Startdialog"));
    EXPECT_EQ(wnd.UpDown1->Associate(), wnd.Edit1);
    EXPECT_EQ(wnd.UpDown1->Min(), 5);
    EXPECT_EQ(wnd.UpDown1->Max(), 35);
    EXPECT_EQ(wnd.UpDown1->Position(), 10);
    EXPECT_EQ(wnd.Edit1->Text(), System::AnsiString("10"));
    EXPECT_EQ(wnd.Edit1->BoundsRect(), (RECT{33, 50, 130, 71})) << "laid out already: not narrowed again";
    EXPECT_EQ(wnd.UpDown1->BoundsRect(), (RECT{130, 50, 145, 71}));
    EXPECT_EQ(wnd.TrackBar1->Min(), 0);
    EXPECT_EQ(wnd.TrackBar1->Max(), 10);
    EXPECT_EQ(wnd.TrackBar1->Position(), 5);
    EXPECT_EQ(wnd.TrackBar1->TickMarks(), tmBoth);
    EXPECT_EQ(wnd.Panel1->BevelOuter(), bvRaised);
    EXPECT_EQ(wnd.Panel1->BevelInner(), bvLowered);
    EXPECT_EQ(wnd.Image1->Parent(), wnd.Panel1);
    EXPECT_TRUE(wnd.Image1->Stretch());
    EXPECT_EQ(wnd.Image1->Picture()->Width(), 150);
    EXPECT_EQ(wnd.Image1->Picture()->Bitmap()->PixelFormat(), pf4bit);
    for (TBitBtn* button : {wnd.BitBtn1, wnd.BitBtn2, wnd.BitBtn3}) {
        EXPECT_EQ(button->NumGlyphs(), 2);
        EXPECT_EQ(button->Glyph()->Width(), 32);
        EXPECT_FALSE(button->Default());
    }
    TCanvas measure;
    *measure.Font() = wnd.Label2->Font();
    EXPECT_EQ(wnd.Label2->Width(), measure.TextWidth("Anzahl der Schuesse")) << "sized to its text once loaded";
}

TEST_F(StartDialogTest, TabFollowsTheTabOrderAndEnterPressesNoButton) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    std::vector<TWinControl*> seen{Focused(wnd)};
    for (int i = 0; i < 5; ++i) {
        Press(wnd.Handle(), VK_TAB);
        seen.push_back(Focused(wnd));
    }
    const std::vector<TWinControl*> expected{wnd.TrackBar1, wnd.Edit1, wnd.BitBtn1, wnd.BitBtn2, wnd.BitBtn3, wnd.TrackBar1};
    EXPECT_EQ(seen, expected);
    // "Start" would hide the dialog; "Beenden" would close it.
    Press(wnd.Handle(), VK_RETURN);
    EXPECT_TRUE(wnd.Visible());
}

}  // namespace
