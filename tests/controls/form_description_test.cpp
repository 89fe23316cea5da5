// A form that reads its description from the module's resources in its
// own constructor, as the game's forms do.
#include <vector>

#include "tests/support/session.h"
#include "platform/classes/classregistry.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/controls/timer.h"
#include "platform/windows/resources.h"
#include "tools/dfmconv/formtext.h"

class TProbeWnd : public TForm {
public:
    // Null until the description is read, which lets the tests tell whether a field was filled.
    TTimer* Timer1 = nullptr;
    TCustomControl* Inner = nullptr;
    TGraphicControl* Mark = nullptr;
    int Closes = 0;
    int Ticks = 0;
    int InnerClicks = 0;

    // ReadForm has to run in this constructor's body. The null initialisers above run after the
    // base constructor, so fields filled from there would be set back to null.
    explicit TProbeWnd(Classes::TComponent* Owner) : TForm(Owner) { ReadForm(); }

    // Ties the names written in the description to members: object names to fields, event values
    // to methods. A name changed on one side must be changed on the other. The info is built on
    // the first call and shared afterwards.
    static const Classes::TClassInfo& ClassInfo() {
        static const auto info = Classes::TClassInfoBuilder<TProbeWnd, TForm>("TProbeWnd")
                                     .Field("Timer1", &TProbeWnd::Timer1)
                                     .Field("Inner", &TProbeWnd::Inner)
                                     .Field("Mark", &TProbeWnd::Mark)
                                     .Method("FormClose", &TProbeWnd::FormClose)
                                     .Method("Timer1Timer", &TProbeWnd::Timer1Timer)
                                     .Method("InnerClick", &TProbeWnd::InnerClick)
                                     .Build();
        return info;
    }

    void FormClose(System::TObject*, TCloseAction& Action) {
        ++Closes;
        // Refuses the close, so the form is still visible when the test looks at it after Close.
        Action = caNone;
    }
    void Timer1Timer(System::TObject*) { ++Ticks; }
    void InnerClick(System::TObject*) { ++InnerClicks; }
};

namespace {

// #252 is the character code 0xFC, which the caption check expects as a single byte. Mark is
// nested in Inner to tell parent from owner, and it has a font of its own where Inner has none.
constexpr const char* kDescription = R"(object ProbeWnd: TProbeWnd
  Left = 100
  Top = 50
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Pr'#252'fung'
  ClientHeight = 120
  ClientWidth = 240
  Color = clWhite
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  Position = poScreenCenter
  OnClose = FormClose
  PixelsPerInch = 96
  TextHeight = 16
  object Timer1: TTimer
    Enabled = False
    Interval = 250
    OnTimer = Timer1Timer
    Left = 8
    Top = 8
  end
  object Inner: TCustomControl
    Left = 10
    Top = 12
    Width = 50
    Height = 20
    TabOrder = 1
    TabStop = True
    OnClick = InnerClick
    object Mark: TGraphicControl
      Left = 2
      Top = 3
      Width = 5
      Height = 6
      Cursor = crCross
      ParentFont = False
      Font.Height = -20
    end
  end
end
)";

// Runs before each test of the fixture, but the statics convert and register the description once
// per process. The entry points into the converted bytes, so both are static and outlive this
// call.
void RegisterProbeForm() {
    Classes::RegisterClass<TProbeWnd>();
    Classes::RegisterClass<TTimer>();
    Classes::RegisterClass<TCustomControl>();
    Classes::RegisterClass<TGraphicControl>();
    static const std::vector<unsigned char> binary = DfmConv::ConvertFormText(kDescription, "probe.dfm", ".");
    static const ResourceEntry entry{RT_RCDATA, "TPROBEWND", binary.data(), binary.size()};
    // The comma expression turns the call into the initialiser of a static, which is what limits
    // it to one run.
    static const bool registered = (RegisterModuleResources(HInstance, {&entry, 1}), true);
    (void)registered;
}

class FormDescriptionTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Constructing a TProbeWnd already reads the description, so its classes and resource have
        // to be registered before a test body starts.
        RegisterProbeForm();
    }
};

TEST_F(FormDescriptionTest, TheFormGetsItsPropertiesComponentsAndFields) {
    TProbeWnd form(nullptr);
    EXPECT_EQ(form.Caption(), System::AnsiString("Pr\xFC" "fung"));
    EXPECT_EQ(form.ClientWidth(), 240);
    EXPECT_EQ(form.ClientHeight(), 120);
    EXPECT_EQ(form.BorderStyle(), bsDialog);
    EXPECT_EQ(form.BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(form.Position(), poScreenCenter);
    EXPECT_EQ(form.Color(), clWhite);
    EXPECT_EQ(form.TextHeight(), 16);
    EXPECT_EQ(form.Font().Height, -13);
    EXPECT_EQ(form.Font().Style, fsBold);
    EXPECT_FALSE(form.Visible()) << "a form is hidden until shown";

    ASSERT_NE(form.Timer1, nullptr);
    ASSERT_NE(form.Inner, nullptr);
    ASSERT_NE(form.Mark, nullptr);
    EXPECT_EQ(form.Timer1->Owner(), &form);
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_EQ(form.Timer1->Interval(), 250u);
    EXPECT_EQ(form.Inner->Parent(), &form);
    EXPECT_EQ(form.Mark->Parent(), form.Inner);
    // The form owns Mark although Inner is its parent: ownership goes to the form however deep a
    // component is nested.
    EXPECT_EQ(form.Mark->Owner(), &form);
    // Left 10 plus width 50 gives 60, and top 12 plus height 20 gives 32.
    EXPECT_EQ(form.Inner->BoundsRect(), (RECT{10, 12, 60, 32}));
    EXPECT_TRUE(form.Inner->TabStop());
    EXPECT_EQ(form.Mark->Cursor(), crCross);
    // The child without a font of its own follows the form; the other keeps its own.
    EXPECT_TRUE(form.Inner->ParentFont());
    EXPECT_EQ(form.Inner->Font().Height, -13);
    EXPECT_FALSE(form.Mark->ParentFont());
    EXPECT_EQ(form.Mark->Font().Height, -20);
}

TEST_F(FormDescriptionTest, EventsAreBoundToTheFormsMethods) {
    TProbeWnd form(nullptr);
    form.Show();
    form.Close();
    EXPECT_EQ(form.Closes, 1);
    EXPECT_TRUE(form.Visible()) << "FormClose said caNone";

    // The description leaves the timer off with an interval of 250, so it is shortened and
    // switched on here. The loop below ends when Timer1Timer has counted a tick; with the event
    // unbound it would not end.
    form.Timer1->SetInterval(10);
    form.Timer1->SetEnabled(true);
    while (form.Ticks == 0) app->HandleMessage();

    // The point 20,20 lies in Inner, which spans 10 to 60 and 12 to 32, and to the right of Mark,
    // which ends at x 17.
    Click(form.Handle(), 20, 20);
    app->ProcessMessages();
    EXPECT_EQ(form.InnerClicks, 1);
}

TEST_F(FormDescriptionTest, OwnedComponentsGoWithTheForm) {
    auto* form = new TProbeWnd(nullptr);
    // The handle is kept before the delete, because Inner can't be asked for it afterwards.
    const HWND inner = form->Inner->Handle();
    // Timer1, Inner and Mark: the nested Mark counts as the form's component too.
    EXPECT_EQ(form->ComponentCount(), 3);
    delete form;
    EXPECT_FALSE(IsWindow(inner));
}

TEST_F(FormDescriptionTest, AFormWithoutADescriptionNamesTheMissingResource) {
    // Has neither a ClassInfo of its own nor a resource, yet the message must carry its class name
    // in upper case, the spelling used for the resource name above.
    class TUndescribedWnd : public TForm {
    public:
        explicit TUndescribedWnd(Classes::TComponent* owner) : TForm(owner) { ReadForm(); }
    };
    // Caught by hand rather than with EXPECT_THROW, because the message is examined as well.
    try {
        TUndescribedWnd form(nullptr);
        FAIL() << "no exception";
    } catch (const System::Exception& e) {
        EXPECT_NE(e.Message().str().find("TUNDESCRIBEDWND"), std::string::npos) << e.Message().str();
    }
}

}  // namespace
