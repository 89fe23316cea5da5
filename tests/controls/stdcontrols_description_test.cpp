// The start dialog's description read into a stand-in form class, and
// small descriptions whose values only make sense once the whole record is read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/classes/classregistry.h"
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
#include "platform/windows/resources.h"
#include "stdctrl_harness.h"
#include "tools/dfmconv/formtext.h"

class TMainWnd : public TForm {
public:
    TGroupBox* GroupBox1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TTrackBar* TrackBar1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* Label2 = nullptr;
    int Clicks[3] = {};

    explicit TMainWnd(Classes::TComponent* Owner) : TForm(Owner) { ReadForm(); }

    static const Classes::TClassInfo& ClassInfo() {
        static const auto info = Classes::TClassInfoBuilder<TMainWnd, TForm>("TMainWnd")
                                     .Field("GroupBox1", &TMainWnd::GroupBox1)
                                     .Field("BitBtn1", &TMainWnd::BitBtn1)
                                     .Field("BitBtn2", &TMainWnd::BitBtn2)
                                     .Field("BitBtn3", &TMainWnd::BitBtn3)
                                     .Field("Panel1", &TMainWnd::Panel1)
                                     .Field("Image1", &TMainWnd::Image1)
                                     .Field("TrackBar1", &TMainWnd::TrackBar1)
                                     .Field("Label1", &TMainWnd::Label1)
                                     .Field("Edit1", &TMainWnd::Edit1)
                                     .Field("UpDown1", &TMainWnd::UpDown1)
                                     .Field("Label2", &TMainWnd::Label2)
                                     .Method("BitBtn1Click", &TMainWnd::BitBtn1Click)
                                     .Method("BitBtn2Click", &TMainWnd::BitBtn2Click)
                                     .Method("BitBtn3Click", &TMainWnd::BitBtn3Click)
                                     .Build();
        return info;
    }

    void BitBtn1Click(System::TObject*) { ++Clicks[0]; }
    void BitBtn2Click(System::TObject*) { ++Clicks[1]; }
    void BitBtn3Click(System::TObject*) { ++Clicks[2]; }
};

// Values given before the range that holds them.
class TLoadWnd : public TForm {
public:
    TTrackBar* Bar = nullptr;
    TUpDown* Arrows = nullptr;
    TEdit* Buddy = nullptr;

    explicit TLoadWnd(Classes::TComponent* Owner) : TForm(Owner) { ReadForm(); }

    static const Classes::TClassInfo& ClassInfo() {
        static const auto info = Classes::TClassInfoBuilder<TLoadWnd, TForm>("TLoadWnd")
                                     .Field("Bar", &TLoadWnd::Bar)
                                     .Field("Arrows", &TLoadWnd::Arrows)
                                     .Field("Buddy", &TLoadWnd::Buddy)
                                     .Build();
        return info;
    }
};

namespace {

constexpr const char* kLoadDescription = R"(object LoadWnd: TLoadWnd
  ClientHeight = 100
  ClientWidth = 200
  object Bar: TTrackBar
    Position = 15
    SelStart = 12
    Max = 20
    Min = 10
  end
  object Arrows: TUpDown
    Left = 80
    Top = 10
    Width = 15
    Height = 21
    Associate = Buddy
    Position = -5
    Min = -10
  end
  object Buddy: TEdit
    Left = 10
    Top = 10
    Width = 85
    Height = 21
  end
end
)";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RegisterForms() {
    static const bool done = [] {
        Classes::RegisterClass<TMainWnd>();
        Classes::RegisterClass<TLoadWnd>();
        const std::string folder = FLITZ_FORMS_DIR;
        static const std::vector<unsigned char> main =
            DfmConv::ConvertFormText(ReadText(folder + "/MainWindow.dfm"), "MainWindow.dfm", folder);
        static const std::vector<unsigned char> load = DfmConv::ConvertFormText(kLoadDescription, "load.dfm", ".");
        static const ResourceEntry entries[] = {{RT_RCDATA, "TMAINWND", main.data(), main.size()},
                                                {RT_RCDATA, "TLOADWND", load.data(), load.size()}};
        RegisterModuleResources(HInstance, entries);
        return true;
    }();
    (void)done;
}

class DescriptionTest : public StdCtrlTest {
protected:
    void SetUp() override {
        StdCtrlTest::SetUp();
        RegisterForms();
    }
};

TEST_F(DescriptionTest, TheStartDialogReadsIntoTheControls) {
    TMainWnd wnd(nullptr);
    ASSERT_NE(wnd.UpDown1, nullptr);
    EXPECT_EQ(wnd.UpDown1->Associate(), wnd.Edit1);
    EXPECT_EQ(wnd.UpDown1->Min(), 5);
    EXPECT_EQ(wnd.UpDown1->Max(), 35);
    EXPECT_EQ(wnd.UpDown1->Position(), 10);
    EXPECT_EQ(wnd.Edit1->Text(), "10");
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
    EXPECT_EQ(wnd.BitBtn2->Caption(), "Start");

    TCanvas measure;
    *measure.Font() = wnd.Label2->Font();
    EXPECT_EQ(wnd.Label2->Width(), measure.TextWidth("Anzahl der Schuesse")) << "sized to its text once loaded";
}

TEST_F(DescriptionTest, TheStartDialogsTabOrderAndButtons) {
    TMainWnd wnd(nullptr);
    wnd.Show();
    Drain();
    std::vector<TWinControl*> seen{FindControl(GetFocus())};
    for (int i = 0; i < 5; ++i) {
        BackendEvent e;
        e.kind = BackendEvent::Kind::Key;
        e.window = wnd.Handle();
        e.virtualKey = VK_TAB;
        e.pressed = true;
        backend->Schedule(backend->NowMs(), e);
        e.pressed = false;
        backend->Schedule(backend->NowMs(), e);
        Drain();
        seen.push_back(FindControl(GetFocus()));
    }
    const std::vector<TWinControl*> expected{wnd.TrackBar1, wnd.Edit1, wnd.BitBtn1, wnd.BitBtn2, wnd.BitBtn3, wnd.TrackBar1};
    EXPECT_EQ(seen, expected);

    BackendEvent e;
    e.kind = BackendEvent::Kind::Key;
    e.window = wnd.Handle();
    e.virtualKey = VK_RETURN;
    e.pressed = true;
    backend->Schedule(backend->NowMs(), e);
    Drain();
    EXPECT_EQ(wnd.Clicks[0] + wnd.Clicks[1] + wnd.Clicks[2], 0) << "no default button in this dialog";
}

TEST_F(DescriptionTest, ValuesReadBeforeTheirRangeAreKept) {
    TLoadWnd wnd(nullptr);
    EXPECT_EQ(wnd.Bar->Min(), 10);
    EXPECT_EQ(wnd.Bar->Max(), 20);
    EXPECT_EQ(wnd.Bar->Position(), 15);
    EXPECT_EQ(wnd.Bar->SelStart(), 12);
    EXPECT_EQ(wnd.Arrows->Position(), -5);
    EXPECT_EQ(wnd.Buddy->Text(), "-5");
    EXPECT_EQ(wnd.Buddy->Width(), 70) << "the buddy was not laid out: narrowed by the arrows";
    EXPECT_EQ(wnd.Arrows->Left(), 80);
}

}  // namespace
