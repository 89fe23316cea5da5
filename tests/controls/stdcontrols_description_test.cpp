// Descriptions whose values only make sense once the whole record is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/classregistry.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/updown.h"
#include "platform/windows/resources.h"
#include "tests/support/session.h"
#include "tools/dfmconv/formtext.h"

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

// An edit inside a label, which cannot hold controls.
class TNestWnd : public TForm {
public:
    TLabel* Title = nullptr;
    TEdit* Entry = nullptr;

    explicit TNestWnd(Classes::TComponent* Owner) : TForm(Owner) { ReadForm(); }

    static const Classes::TClassInfo& ClassInfo() {
        static const auto info = Classes::TClassInfoBuilder<TNestWnd, TForm>("TNestWnd")
                                     .Field("Title", &TNestWnd::Title)
                                     .Field("Entry", &TNestWnd::Entry)
                                     .Build();
        return info;
    }
};

constexpr const char* kNestDescription = R"(object NestWnd: TNestWnd
  object Title: TLabel
    Caption = 'Name'
    object Entry: TEdit
    end
  end
end
)";

// The classes go with each test's window system; the resources stay with the module.
void RegisterForms() {
    Classes::RegisterClass<TLoadWnd>();
    Classes::RegisterClass<TNestWnd>();
    static const bool done = [] {
        static const std::vector<unsigned char> load = DfmConv::ConvertFormText(kLoadDescription, "load.dfm", ".");
        static const std::vector<unsigned char> nest = DfmConv::ConvertFormText(kNestDescription, "nest.dfm", ".");
        static const ResourceEntry entries[] = {{RT_RCDATA, "TLOADWND", load.data(), load.size()},
                                                {RT_RCDATA, "TNESTWND", nest.data(), nest.size()}};
        RegisterModuleResources(HInstance, entries);
        return true;
    }();
    (void)done;
}

class DescriptionTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        RegisterForms();
    }
};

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

TEST_F(DescriptionTest, AControlInsideOneThatHoldsNoControlsIsAnErrorNamingBoth) {
    try {
        TNestWnd wnd(nullptr);
        FAIL() << "the edit was read without a parent";
    } catch (const System::Exception& e) {
        const std::string message = e.Message().str();
        EXPECT_NE(message.find("Entry"), std::string::npos) << message;
        EXPECT_NE(message.find("Title"), std::string::npos) << message;
    }
}

}  // namespace
