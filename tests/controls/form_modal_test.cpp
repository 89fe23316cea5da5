// ShowModal: how a modal form ends, and what it does to the other windows.
#include <functional>

#include "tests/support/session.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/form.h"
#include "platform/controls/timer.h"

namespace {

// One way to end a modal form, with the result ShowModal must return for it. The action gets the
// test itself too, for endings that come from input or from the application.
struct Ending {
    const char* name;
    // Runs 100 ms into the modal loop.
    std::function<void(SessionTest&, TForm& dialog, TBitBtn& ok, TBitBtn& cancel)> end;
    TModalResult expected;
};

class ModalTest : public SessionTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(ModalTest, EndsWithItsResultAndGivesTheOtherWindowsBack) {
    TForm main(nullptr);
    main.SetBounds(0, 0, 300, 200);
    main.Show();

    // The two buttons differ in their roles: Default answers Enter, Cancel answers Escape, and the
    // modal result of the pressed one becomes the result of the dialog.
    TForm dialog(nullptr);
    dialog.SetBounds(50, 50, 200, 100);
    auto* ok = new TBitBtn(&dialog);
    ok->SetParent(&dialog);
    ok->SetBounds(10, 60, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TBitBtn(&dialog);
    cancel->SetParent(&dialog);
    cancel->SetBounds(100, 60, 75, 25);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);

    int activations = 0;
    dialog.OnActivate = [&](System::TObject*) { ++activations; };
    bool mainEnabledDuring = true;
    bool dialogShownDuring = false;
    // ShowModal doesn't return until the dialog has ended, so what happens meanwhile has to come
    // from a timer set up beforehand.
    TTimer timer(nullptr);
    timer.SetInterval(100);
    timer.OnTimer = [&](System::TObject*) {
        // Switched off first, so that the ending is carried out once.
        timer.SetEnabled(false);
        // Both states hold during the modal loop and are gone after it, so they are noted here and
        // checked once ShowModal has returned.
        mainEnabledDuring = IsWindowEnabled(main.Handle()) != FALSE;
        dialogShownDuring = IsWindowVisible(dialog.Handle()) != FALSE;
        GetParam().end(*this, dialog, *ok, *cancel);
    };

    EXPECT_EQ(dialog.ShowModal(), GetParam().expected);
    EXPECT_EQ(activations, 1) << "activated when it comes up, and nothing takes that away";
    EXPECT_FALSE(mainEnabledDuring);
    EXPECT_TRUE(dialogShownDuring);
    EXPECT_TRUE(IsWindowEnabled(main.Handle()));
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(GetActiveWindow(), main.Handle());
}

// Close, a close request and Terminate set no result themselves and still have to give mrCancel.
// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Endings, ModalTest,
    ::testing::Values(
        Ending{"ModalResultSet", [](SessionTest&, TForm& d, TBitBtn&, TBitBtn&) { d.SetModalResult(mrRetry); }, mrRetry},
        Ending{"CloseRequest",
               [](SessionTest& test, TForm& d, TBitBtn&, TBitBtn&) {
                   test.Input(SessionTest::CloseRequest(d.Handle()));
               },
               mrCancel},
        Ending{"Close", [](SessionTest&, TForm& d, TBitBtn&, TBitBtn&) { d.Close(); }, mrCancel},
        Ending{"EnterPressesTheDefaultButton",
               [](SessionTest& test, TForm&, TBitBtn&, TBitBtn&) { test.Press(VK_RETURN); }, mrOk},
        Ending{"EscapePressesTheCancelButton",
               [](SessionTest& test, TForm&, TBitBtn&, TBitBtn&) { test.Press(VK_ESCAPE); },
               mrCancel},
        Ending{"Terminate", [](SessionTest& test, TForm&, TBitBtn&, TBitBtn&) { test.app->Terminate(); },
               mrCancel}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SessionTest, AModalFormThatRefusesToCloseStaysOpen) {
    TForm dialog(nullptr);
    int queries = 0;
    // The first query gives 1 > 1, a refusal; the second gives 2 > 1 and lets the form close.
    dialog.OnCloseQuery = [&](System::TObject*, bool& canClose) { canClose = ++queries > 1; };
    TTimer timer(nullptr);
    timer.SetInterval(100);
    // The timer keeps running after its first tick, because mrOk has to be set again once the
    // first attempt was refused.
    timer.OnTimer = [&](System::TObject*) {
        if (queries == 2) timer.SetEnabled(false);
        dialog.SetModalResult(mrOk);
    };
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(queries, 2);
}

TEST_F(SessionTest, TerminatingEndsAModalFormWithoutAskingIt) {
    TForm dialog(nullptr);
    int queries = 0;
    // Would refuse every time, so the test can end only if termination leaves the query out.
    dialog.OnCloseQuery = [&](System::TObject*, bool& canClose) {
        ++queries;
        canClose = false;
    };
    TTimer timer(nullptr);
    timer.SetInterval(100);
    timer.OnTimer = [&](System::TObject*) {
        timer.SetEnabled(false);
        app->Terminate();
    };
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 0) << "a form that may refuse would keep the loop running after the quit message";
    EXPECT_TRUE(app->Terminated());
}

TEST_F(SessionTest, AnExceptionFromTheModalFormsOnHideReachesTheCallerAndTheOtherWindowsComeBack) {
    TForm main(nullptr);
    main.Show();
    TForm dialog(nullptr);
    // Thrown while the dialog is being hidden, at the end of the modal run. The main form must be
    // enabled again even on this way out.
    dialog.OnHide = [](System::TObject*) { throw System::Exception("hidden badly"); };
    TTimer timer(nullptr);
    timer.SetInterval(100);
    timer.OnTimer = [&](System::TObject*) {
        timer.SetEnabled(false);
        dialog.SetModalResult(mrOk);
    };
    EXPECT_THROW(dialog.ShowModal(), System::Exception);
    EXPECT_TRUE(IsWindowEnabled(main.Handle()));
    EXPECT_FALSE(dialog.Visible());
    // The second run needs an ending without the exception, and its timer must be switched on
    // again because the handler switched it off.
    dialog.OnHide = nullptr;
    timer.SetEnabled(true);
    EXPECT_EQ(dialog.ShowModal(), mrOk) << "the form is no longer modal and may be shown so again";
}

TEST_F(SessionTest, AVisibleFormCannotBecomeModal) {
    TForm form(nullptr);
    form.Show();
    // The exception has to come before the modal loop starts; nothing in this test would end that
    // loop.
    EXPECT_THROW(form.ShowModal(), System::Exception);
}

}  // namespace
