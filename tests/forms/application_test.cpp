// The application object with real forms: the main form, Run, the message
// box and exceptions escaping event handlers.
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/timer.h"
#include "platform/forms/messagebox.h"
#include "platform/forms/screen.h"
#include "platform/windows/rect.h"
#include "tests/support/session.h"

namespace {

using Kind = BackendEvent::Kind;

class ApplicationFormsTest : public SessionTest {};

// The message box's text, read from the label that shows it.
std::string BoxText(TForm* box) {
    for (int i = 0; i < box->ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(box->Controls(i))) return label->Caption().str();
    return "";
}

TEST_F(ApplicationFormsTest, TheFirstFormCreatedIsTheMainFormAndRunShowsIt) {
    TForm* first = nullptr;
    TForm* second = nullptr;
    app->CreateForm(&first);
    app->CreateForm(&second);
    EXPECT_EQ(app->MainForm(), first);
    EXPECT_EQ(first->Owner(), app);
    EXPECT_FALSE(first->Visible());

    bool shownInRun = false;
    TTimer timer(nullptr);
    timer.SetInterval(100);
    timer.OnTimer = [&](System::TObject*) {
        shownInRun = first->Visible() && !second->Visible();
        first->Close();
    };
    app->Run();
    EXPECT_TRUE(shownInRun);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(app->ComponentCount(), 0) << "Run destroys the forms it owns when it returns";
    EXPECT_EQ(app->MainForm(), nullptr);
}

TEST_F(ApplicationFormsTest, ACloseRequestToTheMainFormEndsRunWithoutOnCloseHiding) {
    TForm* main = nullptr;
    app->CreateForm(&main);
    int closes = 0;
    main->OnClose = [&](System::TObject*, TCloseAction&) { ++closes; };
    bool hiddenBeforeTheEnd = false;
    main->OnHide = [&](System::TObject*) { hiddenBeforeTheEnd = true; };
    backend->SetWaitHook([&] {
        if (closes == 0 && main->Visible()) Input(CloseRequest(main->Handle()));
    });
    app->Run();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(hiddenBeforeTheEnd);
}

TEST_F(ApplicationFormsTest, AnExceptionInAClickHandlerIsShownAndTheLoopGoesOn) {
    app->SetTitle("Probe");
    TForm* main = nullptr;
    app->CreateForm(&main);
    main->SetBounds(10, 10, 200, 100);
    int clicks = 0;
    main->OnClick = [&](System::TObject*) {
        if (++clicks == 1) throw System::Exception("Kaputt");
        main->Close();
    };
    std::string caption, text;
    std::uint32_t iconPixel = 0;
    bool mainEnabledUnderTheBox = true;
    enum { Start, BoxUp, BoxGone } stage = Start;
    backend->SetWaitHook([&] {
        TForm* active = Screen->ActiveForm();
        if (stage == Start && active == main && clicks == 0) {
            Click(main->Handle(), 50, 50);
        } else if (stage == Start && active && active != main) {
            stage = BoxUp;
            caption = active->Caption().str();
            text = BoxText(active);
            iconPixel = GetBackingStore(active->Handle())->Row(28)[16];
            mainEnabledUnderTheBox = IsWindowEnabled(main->Handle()) != FALSE;
            Press(VK_RETURN);
        } else if (stage == BoxUp && active == main) {
            stage = BoxGone;
            Click(main->Handle(), 50, 50);
        }
    });
    app->Run();
    EXPECT_EQ(stage, BoxGone);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(caption, "Probe");
    EXPECT_EQ(text, "Kaputt.");
    EXPECT_EQ(iconPixel, 0xFF0000u) << "the stop icon is red";
    EXPECT_FALSE(mainEnabledUnderTheBox);
}

struct ThrownCase {
    const char* name;
    std::function<void()> raise;
    const char* shown;
};

void PrintTo(const ThrownCase& thrown, std::ostream* out) { *out << thrown.name; }

class HandlerExceptionTest : public SessionTest, public ::testing::WithParamInterface<ThrownCase> {};

TEST_P(HandlerExceptionTest, AnExceptionInATimerHandlerIsShownToo) {
    TTimer timer(nullptr);
    timer.SetInterval(100);
    timer.OnTimer = [&](System::TObject*) {
        timer.SetEnabled(false);
        GetParam().raise();
    };
    std::string text;
    backend->SetWaitHook([&] {
        if (TForm* box = Screen->ActiveForm(); box && text.empty()) {
            text = BoxText(box);
            Press(VK_ESCAPE);
        }
    });
    while (text.empty() || Screen->ActiveForm()) app->HandleMessage();
    EXPECT_EQ(text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, HandlerExceptionTest,
    ::testing::Values(
        ThrownCase{"ClassLibraryException", [] { throw System::EOSError("Not enough timers available"); },
                   "Not enough timers available."},
        ThrownCase{"StandardException", [] { throw std::runtime_error("broken"); }, "broken."},
        // As the program's entry says it: no library's class name in the box.
        ThrownCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory."}),
    [](const auto& param) { return std::string(param.param.name); });

struct BoxCase {
    const char* name;
    unsigned flags;
    int dismissKey;
    std::uint32_t iconPixel;   // left part of the icon's circle
};

class MessageBoxTest : public SessionTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, ShowsItsIconAndEndsWithOkForEveryKeyThatPressesIt) {
    TForm other(nullptr);
    other.Show();
    const BoxCase c = GetParam();
    std::string caption;
    std::uint32_t icon = 0, centre = 0;
    RECT box{};
    bool otherEnabled = true;
    backend->SetWaitHook([&] {
        TForm* active = Screen->ActiveForm();
        if (!active || active == &other || !caption.empty()) return;
        caption = active->Caption().str();
        const PixelSurface& store = *GetBackingStore(active->Handle());
        icon = store.Row(28)[16];
        centre = store.Row(28)[28];
        box = active->BoundsRect();
        otherEnabled = IsWindowEnabled(other.Handle()) != FALSE;
        Press(c.dismissKey);
    });
    EXPECT_EQ(app->MessageBox("Ein Text", "Info \xFC" "ber", c.flags), IDOK);
    EXPECT_EQ(caption, "Info \xFC" "ber");
    EXPECT_EQ(icon, c.iconPixel);
    EXPECT_EQ(centre, 0xFFFFFFu) << "the white mark in the middle";
    EXPECT_FALSE(otherEnabled);
    EXPECT_TRUE(IsWindowEnabled(other.Handle()));
    // Centred on the 1024 x 768 screen.
    EXPECT_LE(std::abs((box.left + box.right) / 2 - 512), 1);
    EXPECT_LE(std::abs((box.top + box.bottom) / 2 - 384), 1);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxTest,
                         ::testing::Values(BoxCase{"InformationEnter", MB_ICONINFORMATION, VK_RETURN, 0x0000FFu},
                                           BoxCase{"InformationSpace", MB_ICONINFORMATION | MB_OK, VK_SPACE, 0x0000FFu},
                                           BoxCase{"StopEscape", MB_ICONSTOP, VK_ESCAPE, 0xFF0000u},
                                           BoxCase{"ErrorEnter", MB_ICONERROR, VK_RETURN, 0xFF0000u}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ApplicationFormsTest, TheBoxIsSizedToItsTextAndWrapsLongText) {
    auto measure = [&](const char* text) {
        RECT box{};
        backend->SetWaitHook([&] {
            if (TForm* active = Screen->ActiveForm(); active && IsRectEmpty(box)) {
                box = active->BoundsRect();
                Press(VK_RETURN);
            }
        });
        app->MessageBox(text, "x", MB_OK);
        return box;
    };
    const RECT shortBox = measure("Kurz");
    const RECT longBox = measure(
        "Ein langer Text, der nicht in eine Zeile passt, weil er so viele Woerter hat, "
        "dass der Kasten ihn umbrechen muss, statt immer breiter zu werden.");
    EXPECT_GT(longBox.right - longBox.left, shortBox.right - shortBox.left);
    EXPECT_GT(longBox.bottom - longBox.top, shortBox.bottom - shortBox.top) << "wrapped onto more lines";
    EXPECT_LE(longBox.right - longBox.left, 460);
}

TEST_F(ApplicationFormsTest, ScreenCursorsReplaceByNumberAndDefaultToTheArrow) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    EXPECT_EQ(std::as_const(Screen->Cursors)[crDefault], arrow);
    EXPECT_EQ(std::as_const(Screen->Cursors)[5], arrow) << "never assigned";
    CursorImage first, second;
    Screen->Cursors[5] = &first;
    Screen->Cursors[5] = &second;
    EXPECT_EQ(std::as_const(Screen->Cursors)[5], &second);
    EXPECT_EQ(Screen->Width(), 1024);
    EXPECT_EQ(Screen->Height(), 768);
}

TEST_F(ApplicationFormsTest, AFormShowsTheCursorOfItsNumber) {
    CursorImage sight;
    Screen->Cursors[5] = &sight;
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    form.SetCursor(5);
    form.Show();
    Input(Mouse(Kind::MouseMove, form.Handle(), 40, 40));
    app->ProcessMessages();
    EXPECT_EQ(backend->Native(form.Handle())->cursor, &sight);
}

}  // namespace
