// Which form is the program's active one, and the program's own activation
// by the desktop: the events each fires, the focus each form keeps, and
// whose window a modal one is.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/forms/messagebox.h"
#include "tests/support/session.h"

namespace {

using Kind = BackendEvent::Kind;

class ActivationTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        firstForm = std::make_unique<TForm>(nullptr);
        secondForm = std::make_unique<TForm>(nullptr);
        first = firstForm.get();
        second = secondForm.get();
        for (int f = 0; f < 2; ++f) {
            TForm* form = f == 0 ? first : second;
            form->SetBounds(0, 0, 200, 100);
            for (int e = 0; e < 2; ++e) {
                edits[f][e] = new TEdit(form);
                edits[f][e]->SetParent(form);
                edits[f][e]->SetBounds(10, 10 + 30 * e, 80, 21);
            }
            const std::string name = f == 0 ? "first" : "second";
            form->OnActivate = [this, name](System::TObject*) { events.push_back(name + " activate"); };
            form->OnDeactivate = [this, name](System::TObject*) { events.push_back(name + " deactivate"); };
        }
        app->OnActivate = [this](System::TObject*) { events.push_back("application activate"); };
        app->OnDeactivate = [this](System::TObject*) { events.push_back("application deactivate"); };
    }

    void Desktop(Kind kind, TForm& form) {
        BackendEvent e;
        e.kind = kind;
        e.window = form.Handle();
        Input(e);
    }

    void TearDown() override {
        secondForm.reset();
        firstForm.reset();
        SessionTest::TearDown();
    }

    std::vector<std::string> Taken() { return std::exchange(events, {}); }

    // Made with the window system, gone before it.
    std::unique_ptr<TForm> firstForm, secondForm;
    TForm* first = nullptr;
    TForm* second = nullptr;
    TEdit* edits[2][2] = {};
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(ActivationTest, AnotherProgramTakingTheFocusIsTheApplicationsDeactivationNotTheForms) {
    first->Show();
    Desktop(Kind::FocusGained, *first);
    Drain();
    EXPECT_EQ(Taken(), (Events{"first activate", "application activate"}));
    EXPECT_TRUE(app->Active());
    edits[0][1]->SetFocus();

    for (int round = 0; round < 2; ++round) {
        Desktop(Kind::FocusLost, *first);
        Drain();
        EXPECT_EQ(Taken(), Events{"application deactivate"});
        EXPECT_FALSE(app->Active());
        Desktop(Kind::FocusGained, *first);
        Drain();
        EXPECT_EQ(Taken(), Events{"application activate"}) << "the form was the active one all along";
        EXPECT_EQ(GetFocus(), edits[0][1]->Handle()) << "its focused control has the focus again";
    }
}

TEST_F(ActivationTest, MovingBetweenTheProgramsFormsActivatesThemAndKeepsEachOnesFocus) {
    first->Show();
    edits[0][1]->SetFocus();
    second->Show();
    edits[1][1]->SetFocus();
    EXPECT_EQ(Taken(), (Events{"first activate", "first deactivate", "second activate"}));

    Desktop(Kind::FocusLost, *second);
    Desktop(Kind::FocusGained, *first);
    Drain();
    EXPECT_EQ(Taken(), (Events{"application activate", "second deactivate", "first activate"}));
    EXPECT_EQ(GetFocus(), edits[0][1]->Handle());
    second->Show();
    EXPECT_EQ(GetFocus(), edits[1][1]->Handle());
    EXPECT_EQ(Taken(), (Events{"first deactivate", "second activate"}));

    // Hidden, a form is no longer the active one: shown again, it is activated again.
    second->Hide();
    first->Show();
    EXPECT_EQ(Taken(), (Events{"second deactivate", "first activate"}));
}

// Shown, a form hears OnShow before OnActivate; hidden, OnDeactivate before
// OnHide; the form it leaves hears only its deactivation.
TEST_F(ActivationTest, ShowingAndHidingOrderTheFourEvents) {
    for (TForm* form : {first, second}) {
        const std::string name = form == first ? "first" : "second";
        form->OnShow = [this, name](System::TObject*) { events.push_back(name + " show"); };
        form->OnHide = [this, name](System::TObject*) { events.push_back(name + " hide"); };
    }
    const struct {
        const char* step;
        std::function<void()> act;
        std::vector<std::string> expected;
    } steps[] = {
        {"show the first", [&] { first->Show(); }, {"first show", "first activate"}},
        {"show the second over it", [&] { second->Show(); }, {"second show", "first deactivate", "second activate"}},
        {"hide the second", [&] { second->Hide(); }, {"second deactivate", "second hide"}},
        {"show the first, still shown", [&] { first->Show(); }, {"first activate"}},
        {"hide the first", [&] { first->Hide(); }, {"first deactivate", "first hide"}},
    };
    for (const auto& s : steps) {
        s.act();
        Drain();
        EXPECT_EQ(Taken(), s.expected) << s.step;
    }
}

// A message box is the system's, not one of the program's forms: the form
// it comes up over stays the active one, also when the box is shown from
// that form's own OnActivate, which would otherwise show it again and again.
TEST_F(ActivationTest, AMessageBoxFromOnActivateShowsOnceAndIsModalToThatForm) {
    first->Show();
    Taken();
    HWND boxOwner = nullptr;
    bool boxModal = false;
    int boxes = 0;
    second->OnActivate = [&](System::TObject*) {
        events.push_back("second activate");
        backend->SetWaitHook([&] {
            const HWND box = GetActiveWindow();
            if (box == second->Handle() || !backend->Native(box)) return;
            ++boxes;
            boxOwner = backend->Native(box)->owner;
            boxModal = backend->Native(box)->modal;
            Press(VK_RETURN);
        });
        app->MessageBox("Kaputt", "Fehler", MB_ICONERROR | MB_OK);
        backend->SetWaitHook({});
    };
    second->OnDeactivate = [&](System::TObject*) { events.push_back("second deactivate"); };
    // The modal form ends once the box has come and gone.
    app->OnIdle = [&](bool&) {
        if (boxes > 0 && GetActiveWindow() == second->Handle()) second->SetModalResult(mrOk);
    };

    EXPECT_EQ(second->ShowModal(), mrOk);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(boxOwner, second->Handle());
    EXPECT_TRUE(boxModal);
    EXPECT_EQ(Taken(), (Events{"first deactivate", "second activate", "second deactivate", "first activate"}));
    EXPECT_EQ(backend->Native(second->Handle())->owner, first->Handle()) << "the window it came up over";
    EXPECT_FALSE(backend->Native(second->Handle())->modal) << "no longer modal once it ends";
}

// The player closed the window the modal form would have come up over: it
// is still that window's, as the window active last.
TEST_F(ActivationTest, AModalFormAfterTheActiveWindowWasHiddenBelongsToThatWindow) {
    first->Show();
    first->Hide();
    ASSERT_EQ(GetActiveWindow(), nullptr);
    backend->SetWaitHook([&] { second->SetModalResult(mrOk); });
    second->ShowModal();
    EXPECT_EQ(backend->Native(second->Handle())->owner, first->Handle());
    EXPECT_FALSE(backend->Native(second->Handle())->ownerToldWhileShown);
}

}  // namespace
