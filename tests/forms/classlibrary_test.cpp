// The class library as a program starts it: a form description may name any
// standard control or component without a field of its class (this program
// refers to none of them itself, so only the library's own registration can
// find them), and a new class library starts from nothing.
#include <string>
#include <utility>

#include "platform/classes/classregistry.h"
#include "platform/classes/memorystream.h"
#include "platform/classes/reader.h"
#include "platform/controls/form.h"
#include "platform/controls/timer.h"
#include "platform/forms/screen.h"
#include "platform/windows/cursor.h"
#include "tests/support/session.h"
#include "tools/dfmconv/formtext.h"

namespace {

// One part of any class; its field takes any component.
class TAnyWnd : public TForm {
public:
    Classes::TComponent* Part = nullptr;

    using TForm::TForm;

    static const Classes::TClassInfo& ClassInfo() {
        static const auto info =
            Classes::TClassInfoBuilder<TAnyWnd, TForm>("TAnyWnd").Field("Part", &TAnyWnd::Part).Build();
        return info;
    }
};

using ClassLibraryTest = SessionTest;

TEST_F(ClassLibraryTest, EveryStandardClassIsReadByName) {
    Classes::RegisterClass<TAnyWnd>();
    for (const char* name : {"TBitBtn", "TEdit", "TGroupBox", "TImage", "TLabel", "TPanel", "TTimer", "TTrackBar", "TUpDown"}) {
        SCOPED_TRACE(name);
        const std::string text = std::string("object AnyWnd: TAnyWnd\n  object Part: ") + name + "\n  end\nend\n";
        const std::vector<unsigned char> binary = DfmConv::ConvertFormText(text, "any.dfm", ".");
        Classes::TMemoryStream stream;
        stream.Write(binary.data(), static_cast<std::int64_t>(binary.size()));
        stream.SetPosition(0);
        TAnyWnd form(nullptr);
        ASSERT_NO_THROW(Classes::ReadRootComponent(stream, &form));
        ASSERT_NE(form.Part, nullptr);
        EXPECT_EQ(form.Part->ClassName(), System::AnsiString(name));
    }
}

// Whatever one class library held is gone when the next one starts: the
// classes registered meanwhile, the cursor table, the application's forms
// and their timers, the button state and the capture.
TEST_F(ClassLibraryTest, ANewClassLibraryStartsFromNothing) {
    Classes::RegisterClass<TAnyWnd>();
    Screen->Cursors[5] = LoadCursor(nullptr, IDC_IBEAM);
    TForm* left = nullptr;
    app->CreateForm(&left);
    left->Show();
    int ticks = 0;
    auto* timer = new TTimer(left);
    timer->SetInterval(50);
    timer->OnTimer = [&ticks](System::TObject*) { ++ticks; };
    SetCapture(left->Handle());
    Input(Mouse(BackendEvent::Kind::MouseDown, left->Handle(), 5, 5));
    Drain();
    ASSERT_NE(GetKeyState(VK_LBUTTON) & 0x8000, 0);

    TearDown();
    SetUp();
    EXPECT_EQ(Classes::GetClass("TAnyWnd"), nullptr);
    EXPECT_NE(Classes::GetClass("TTrackBar"), nullptr);
    EXPECT_EQ(std::as_const(Screen->Cursors)[5], LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(app->MainForm(), nullptr);
    EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    RunFor(200);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
