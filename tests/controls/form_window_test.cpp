// A form's window: showing, centring, closing and its own message routing.
#include <vector>

#include "tests/support/session.h"
#include "platform/controls/form.h"
#include "platform/graphics/canvas.h"

namespace {

class FormTest : public SessionTest {};

TEST_F(FormTest, ScreenCenterCentresOnceAndKeepsThePlaceAfterwards) {
    TForm form(nullptr);
    // The place 5,6 must give way to the centring; the size stays.
    form.SetBounds(5, 6, 200, 100);
    form.SetPosition(poScreenCenter);
    form.Show();
    // (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334; adding the size gives 612 and 434.
    EXPECT_EQ(form.BoundsRect(), (RECT{412, 334, 612, 434})) << "centred on 1024 x 768";
    RECT onScreen;
    GetWindowRect(form.Handle(), &onScreen);
    EXPECT_EQ(onScreen, form.BoundsRect());

    // Moving the form after the first Show must count for more than poScreenCenter when it is
    // shown again.
    form.SetLeft(30);
    form.Hide();
    form.Show();
    EXPECT_EQ(form.Left(), 30) << "shown again, it stays where it was put";
}

// The whole window is centred, frame included, however thick the desktop
// makes the frame on each side.
TEST_F(FormTest, ScreenCenterCentresTheFrameAsTheDesktopReportsIt) {
    // The frame holds the thickness of each side, not a position. In the third case the window is
    // 4 + 200 + 6 = 210 wide and 30 + 100 + 2 = 132 high, so it starts at (1024 - 210) / 2 = 407
    // and (768 - 132) / 2 = 318, and the client area at 411 and 348. In the second, (768 - 137) /
    // 2 is 315.5 and is rounded down to 315.
    const struct {
        RECT frame;
        RECT client, outer;
    } cases[] = {
        {{0, 0, 0, 0}, {412, 334, 612, 434}, {412, 334, 612, 434}},
        {{0, 37, 0, 0}, {412, 352, 612, 452}, {412, 315, 612, 452}},
        {{4, 30, 6, 2}, {411, 348, 611, 448}, {407, 318, 617, 450}},
    };
    for (const auto& c : cases) {
        // Set before the form exists, so the thickness is already known when Show centres it.
        backend->SetFrame(c.frame);
        TForm form(nullptr);
        form.SetBounds(5, 6, 200, 100);
        form.SetPosition(poScreenCenter);
        form.Show();
        RECT outer;
        GetWindowRect(form.Handle(), &outer);
        EXPECT_EQ(form.BoundsRect(), c.client) << "frame top " << c.frame.top << ", left " << c.frame.left;
        EXPECT_EQ(outer, c.outer) << "frame top " << c.frame.top << ", left " << c.frame.left;
    }
}

// A frame the desktop tells only once the window is up: the form is centred
// again with it, unless it was moved meanwhile.
TEST_F(FormTest, ScreenCenterCentresAgainWhenTheFrameIsToldLate) {
    for (const bool movedMeanwhile : {false, true}) {
        // Back to no frame, since the previous round left a top of 37 behind.
        backend->SetFrame({});
        TForm form(nullptr);
        form.SetBounds(5, 6, 200, 100);
        form.SetPosition(poScreenCenter);
        form.Show();
        if (movedMeanwhile) form.SetLeft(30);
        const RECT before = form.BoundsRect();
        // The event names just its kind and the window, so the new thickness has to be in the
        // backend before the event is sent.
        backend->SetFrame({0, 37, 0, 0});
        BackendEvent told;
        told.kind = BackendEvent::Kind::FrameChanged;
        told.window = form.Handle();
        Input(told);
        Drain();
        // The outer top is 315, as in the case above with the same frame, and 37 more gives the
        // client top of 352.
        const RECT centred{412, 352, 612, 452};
        EXPECT_EQ(form.BoundsRect(), movedMeanwhile ? before : centred)
            << "moved meanwhile: " << movedMeanwhile;
    }
}

TEST_F(FormTest, ADesignedFormKeepsItsDesignedPlace) {
    TForm form(nullptr);
    form.SetBounds(5, 6, 200, 100);
    form.Show();
    EXPECT_EQ(form.BoundsRect(), (RECT{5, 6, 205, 106}));
}

// The action OnClose answers with, and the state expected of the form after Close.
struct CloseCase {
    TCloseAction action;
    bool visible;
    bool minimised;
};

class FormCloseTest : public SessionTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(FormCloseTest, TheCloseActionDecides) {
    const CloseCase c = GetParam();
    TForm form(nullptr);
    form.SetBounds(0, 0, 100, 100);
    form.Show();
    bool asked = false;
    // Leaves the bool parameter alone, so the close goes on by its default.
    form.OnCloseQuery = [&](System::TObject*, bool&) { asked = true; };
    TCloseAction given = caNone;
    form.OnClose = [&](System::TObject* sender, TCloseAction& action) {
        EXPECT_EQ(sender, &form);
        // Noted before it is overwritten, to see which action the form proposes.
        given = action;
        action = c.action;
    };
    form.Close();
    EXPECT_TRUE(asked);
    EXPECT_EQ(given, caHide) << "hiding is the default";
    EXPECT_EQ(form.Visible(), c.visible);
    // The window is asked as well as the form, because the two could disagree. A minimised window
    // still counts as visible, hence true for both in the caMinimize case.
    EXPECT_EQ(IsWindowVisible(form.Handle()) != FALSE, c.visible);
    EXPECT_EQ(IsIconic(form.Handle()) != FALSE, c.minimised);
}

INSTANTIATE_TEST_SUITE_P(Actions, FormCloseTest,
                         ::testing::Values(CloseCase{caHide, false, false}, CloseCase{caNone, true, false},
                                           CloseCase{caMinimize, true, true}));

TEST_F(FormTest, CaFreeDeletesTheFormAfterTheHandler) {
    Classes::TComponent owner(nullptr);
    // On the heap, because caFree deletes it. The owner's count tells when that happened; the
    // pointer must not be used after the messages have run.
    auto* form = new TForm(&owner);
    form->Show();
    form->OnClose = [](System::TObject*, TCloseAction& action) { action = caFree; };
    form->Close();
    // Deleting at once would destroy the form while its own Close and handler are still running,
    // so the deletion waits for the message loop.
    EXPECT_EQ(owner.ComponentCount(), 1) << "not while the close runs";
    app->ProcessMessages();
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST_F(FormTest, CloseQueryCanRefuse) {
    TForm form(nullptr);
    form.Show();
    form.OnCloseQuery = [](System::TObject*, bool& canClose) { canClose = false; };
    bool closed = false;
    // A refused query must stop the close before OnClose is called.
    form.OnClose = [&](System::TObject*, TCloseAction&) { closed = true; };
    form.Close();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(form.Visible());
}

// In the body of the test below, CloseRequest means the member inherited from SessionTest, which
// hides this struct; in the instantiation, outside the class, it means the struct.
struct CloseRequest {
    const char* name;
    bool altF4;
    TBorderIcons icons;
};

class FormCloseRequestTest : public SessionTest, public ::testing::WithParamInterface<CloseRequest> {};

TEST_P(FormCloseRequestTest, ARequestClosesTheFormEvenWithoutACloseBox) {
    TForm form(nullptr);
    form.SetBorderIcons(GetParam().icons);
    form.SetBounds(0, 0, 100, 100);
    form.Show();
    int closes = 0;
    form.OnClose = [&](System::TObject*, TCloseAction&) { ++closes; };
    app->ProcessMessages();
    if (GetParam().altF4)
        Press(VK_F4, false, true);
    else
        Input(CloseRequest(form.Handle()));
    app->ProcessMessages();
    // Exactly one: a request handled twice on its way to the form would show up here.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.Visible());
}

// The first case has no border icons, so no system menu or close box, and Alt+F4 must work all the
// same.
INSTANTIATE_TEST_SUITE_P(Requests, FormCloseRequestTest,
                         ::testing::Values(CloseRequest{"AltF4", true, {}},
                                           CloseRequest{"AltF4WithMenu", true, {biSystemMenu}},
                                           CloseRequest{"CloseBox", false, {biSystemMenu}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FormTest, AltF4ClosesOnlyTheActiveForm) {
    TForm back(nullptr), front(nullptr);
    back.Show();
    front.Show();
    app->ProcessMessages();
    // Shown last, front should be the active form; if it were not, the checks below would prove
    // nothing.
    ASSERT_EQ(GetActiveWindow(), front.Handle());
    Press(VK_F4, false, true);
    app->ProcessMessages();
    EXPECT_FALSE(front.Visible());
    EXPECT_TRUE(back.Visible());
}

// Picks one message number out of the form's stream and records it. Everything else has to go on
// to TForm::Dispatch, or the form would no longer see its own messages, painting among them.
class TRoutingForm : public TForm {
public:
    using TForm::TForm;
    // Numbers from WM_USER up are free for a window class's private use, so this one doesn't
    // collide with a system message.
    static constexpr UINT WM_PROBE = WM_USER + 7;
    std::vector<std::pair<WPARAM, LPARAM>> Probes;

    void Dispatch(void* Message) override {
        auto& message = *static_cast<TMessage*>(Message);
        if (message.Msg == WM_PROBE) {
            Probes.emplace_back(message.WParam, message.LParam);
            return;
        }
        TForm::Dispatch(Message);
    }
};

TEST_F(FormTest, ADispatchOverrideTakesItsNumberAndPassesTheRestOn) {
    TRoutingForm form(nullptr);
    form.SetBounds(0, 0, 50, 40);
    int paints = 0;
    form.OnPaint = [&](System::TObject*) { ++paints; };
    form.Show();
    // Posted, not sent, so it arrives when the messages are processed. The negative LPARAM shows
    // that the sign survives the way.
    PostMessage(form.Handle(), TRoutingForm::WM_PROBE, 42, -3);
    app->ProcessMessages();
    EXPECT_EQ(form.Probes, (std::vector<std::pair<WPARAM, LPARAM>>{{42, -3}}));
    EXPECT_EQ(paints, 1) << "WM_PAINT still reaches the form";
}

TEST_F(FormTest, CanvasOutsidePaintDrawsOnTheWindowAndReadsItBack) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 40, 30);
    form.SetColor(clBlue);
    form.Show();
    app->ProcessMessages();
    EXPECT_EQ(form.Canvas()->Pixels(5, 5), clBlue) << "painted with the form's colour";
    form.Canvas()->SetPixels(5, 5, clRed);
    // The backing store has red in the high byte, 0xRRGGBB, whereas clRed has it in the low one,
    // so this line also checks the conversion.
    EXPECT_EQ(GetBackingStore(form.Handle())->Row(5)[5], 0xFF0000u);
    EXPECT_EQ(form.Canvas()->Pixels(5, 5), clRed);
}

// A form whose paint leaves its pixels alone shows its colour only where
// it was invalidated with erasing: an invalidation without keeps what was
// drawn, as a game that repaints a place from its picture relies on.
TEST_F(FormTest, OnlyAnInvalidationWithErasingShowsTheFormsColour) {
    for (const BOOL erase : {FALSE, TRUE}) {
        TForm form(nullptr);
        form.SetBounds(0, 0, 40, 30);
        form.SetColor(clBlue);
        int paints = 0;
        form.OnPaint = [&paints](System::TObject*) { ++paints; };
        form.Show();
        app->ProcessMessages();
        // Stands for earlier drawing. The pixel lies inside the area invalidated below, and
        // OnPaint merely counts, so erasing is what can replace it.
        form.Canvas()->SetPixels(5, 5, clRed);
        const RECT area{0, 0, 10, 10};
        InvalidateRect(form.Handle(), &area, erase);
        // Leaves out the paints from showing the form, so the count covers the invalidation alone.
        paints = 0;
        app->ProcessMessages();
        EXPECT_EQ(paints, 1) << "erase " << erase;
        EXPECT_EQ(form.Canvas()->Pixels(5, 5), erase ? clBlue : clRed) << "erase " << erase;
    }
}

TEST_F(FormTest, AControlMovedToAnotherFormGetsNewWindowsForItselfAndItsChildren) {
    TForm first(nullptr), second(nullptr);
    first.Show();
    second.Show();
    auto* box = new TCustomControl(&first);
    box->SetParent(&first);
    auto* inner = new TCustomControl(&first);
    inner->SetParent(box);
    // Kept before the move, because afterwards the controls give their new handles.
    const HWND oldBox = box->Handle(), oldInner = inner->Handle();

    // Only the parent of box changes; inner moves along as its child, and first remains the owner
    // of both.
    box->SetParent(&second);
    EXPECT_FALSE(IsWindow(oldBox));
    EXPECT_FALSE(IsWindow(oldInner));
    EXPECT_EQ(FindControl(oldInner), nullptr) << "a dead window still maps to its control";
    ASSERT_TRUE(inner->HandleAllocated()) << "made again under the new form";
    EXPECT_NE(inner->Handle(), oldInner);
    // The new windows must be nested like the controls: inner in box, box in the second form.
    EXPECT_EQ(GetParent(inner->Handle()), box->Handle());
    EXPECT_EQ(GetParent(box->Handle()), second.Handle());
    EXPECT_EQ(FindControl(inner->Handle()), inner);
}

}  // namespace
