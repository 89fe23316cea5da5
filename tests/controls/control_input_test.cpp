// Mouse and keyboard routing, painting of graphic children, fonts that follow the parent.
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "tests/support/session.h"
#include "platform/controls/bitbtn.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/graphics/canvas.h"

namespace {

using Kind = BackendEvent::Kind;

class TSwatch : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    TColor Fill = clRed;

protected:
    void Paint() override {
        // Wider than the control: the canvas keeps it inside.
        Canvas()->Brush()->Color = Fill;
        Canvas()->FillRect(RECT{-50, -50, 500, 500});
    }
};

class ControlTest : public SessionTest {
public:
    void SetUp() override {
        SessionTest::SetUp();
        testForm->SetBounds(0, 0, 200, 150);
        testForm->SetColor(clWhite);
    }
};

struct MouseCase {
    const char* name;
    POINT down, up;
    bool childClicked;
};

class GraphicMouseTest : public ControlTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(GraphicMouseTest, TheParentForwardsToTheGraphicChildUnderThePointer) {
    auto* swatch = new TSwatch(testForm.get());
    swatch->SetParent(testForm.get());
    swatch->SetBounds(20, 30, 40, 20);
    std::vector<POINT> downs, ups;
    int childClicks = 0, formClicks = 0;
    swatch->OnMouseDown = [&](System::TObject*, TMouseButton, TShiftState shift, int x, int y) {
        EXPECT_TRUE(shift.Contains(ssLeft));
        downs.push_back({x, y});
    };
    swatch->OnMouseUp = [&](System::TObject*, TMouseButton button, TShiftState, int x, int y) {
        EXPECT_EQ(button, mbLeft);
        ups.push_back({x, y});
    };
    swatch->OnClick = [&](System::TObject*) { ++childClicks; };
    testForm->OnClick = [&](System::TObject*) { ++formClicks; };
    testForm->Show();
    app->ProcessMessages();

    const MouseCase c = GetParam();
    Input(Mouse(Kind::MouseDown, testForm->Handle(), c.down.x, c.down.y));
    Input(Mouse(Kind::MouseUp, testForm->Handle(), c.up.x, c.up.y));
    app->ProcessMessages();

    // The press went to the child; the release follows it there, in its coordinates.
    EXPECT_EQ(downs, (std::vector<POINT>{{c.down.x - 20, c.down.y - 30}}));
    EXPECT_EQ(ups, (std::vector<POINT>{{c.up.x - 20, c.up.y - 30}}));
    EXPECT_EQ(childClicks, c.childClicked ? 1 : 0);
    EXPECT_EQ(formClicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Clicks, GraphicMouseTest,
                         ::testing::Values(MouseCase{"PressAndReleaseInside", {25, 35}, {50, 45}, true},
                                           MouseCase{"ReleasedOutside", {25, 35}, {100, 100}, false},
                                           MouseCase{"LastPixel", {59, 49}, {59, 49}, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The press disables the form (as a modal box it opens would): its release
// goes to no window, the drag ends all the same, and a later lone release
// over the child is no click.
TEST_F(ControlTest, APressWhoseReleaseGoesNowhereIsNoClickLater) {
    auto* swatch = new TSwatch(testForm.get());
    swatch->SetParent(testForm.get());
    swatch->SetBounds(20, 30, 40, 20);
    int clicks = 0;
    swatch->OnClick = [&](System::TObject*) { ++clicks; };
    swatch->OnMouseDown = [&](System::TObject*, TMouseButton, TShiftState, int, int) {
        EnableWindow(testForm->Handle(), FALSE);
    };
    testForm->Show();
    app->ProcessMessages();
    Input(Mouse(Kind::MouseDown, testForm->Handle(), 25, 35));
    Input(Mouse(Kind::MouseUp, testForm->Handle(), 25, 35));
    app->ProcessMessages();
    EXPECT_EQ(GetCapture(), nullptr);

    EnableWindow(testForm->Handle(), TRUE);
    swatch->OnMouseDown = nullptr;
    Input(Mouse(Kind::MouseUp, testForm->Handle(), 25, 35));
    app->ProcessMessages();
    EXPECT_EQ(clicks, 0);
    Click(testForm->Handle(), 25, 35);
    app->ProcessMessages();
    EXPECT_EQ(clicks, 1);
}

// A drag lasts while any button is held: releasing one of two keeps the
// capture, and the other's release, far off the control, still goes to it.
TEST_F(ControlTest, TheCaptureHoldsUntilTheLastButtonIsReleased) {
    const struct {
        const char* name;
        int first, second;   // pressed in this order
        bool firstUpFirst;   // released in the same order, or the other way round
    } cases[] = {
        {"left, right; left up first", 1, 2, true},
        {"left, right; right up first", 1, 2, false},
        {"right, middle; right up first", 2, 3, true},
        {"middle, left; left up first", 3, 1, false},
    };
    auto* swatch = new TSwatch(testForm.get());
    swatch->SetParent(testForm.get());
    swatch->SetBounds(20, 30, 40, 20);
    int ups = 0;
    swatch->OnMouseUp = [&](System::TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    testForm->Show();
    app->ProcessMessages();
    const HWND form = testForm->Handle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ups = 0;
        Input(Mouse(Kind::MouseDown, form, 25, 35, c.first));
        Input(Mouse(Kind::MouseDown, form, 26, 35, c.second));
        Input(Mouse(Kind::MouseUp, form, 26, 36, c.firstUpFirst ? c.first : c.second));
        app->ProcessMessages();
        EXPECT_EQ(GetCapture(), form) << "one button is still held";
        Input(Mouse(Kind::MouseUp, form, 190, 140, c.firstUpFirst ? c.second : c.first));
        app->ProcessMessages();
        EXPECT_EQ(ups, 2) << "both releases go to the control that took the press";
        EXPECT_EQ(GetCapture(), nullptr) << "the last release ends the drag";
    }
}

TEST_F(ControlTest, BoundsBeyondSixteenBitsAreHeldThereAndSizesAreNeverNegative) {
    struct Case {
        int left, top, width, height;
        RECT expected;
    } cases[] = {
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, {32767, 32767, 65534, 65534}},
        {INT_MIN, INT_MIN, INT_MAX, 10, {-32768, -32768, -1, -32758}},
        {5, 6, INT_MIN, -3, {5, 6, 5, 6}},
        {-7, 8, 40, 20, {-7, 8, 33, 28}},
    };
    auto* swatch = new TSwatch(testForm.get());
    swatch->SetParent(testForm.get());
    auto* box = new TCustomControl(testForm.get());
    box->SetParent(testForm.get());
    testForm->Show();
    for (const Case& c : cases) {
        for (TControl* control : {static_cast<TControl*>(swatch), static_cast<TControl*>(box)}) {
            control->SetBounds(c.left, c.top, c.width, c.height);
            EXPECT_EQ(control->BoundsRect(), c.expected) << control->ClassName().str() << " at " << c.left << ", " << c.top;
        }
        app->ProcessMessages();
        Click(testForm->Handle(), 10, 10);
        app->ProcessMessages();
    }
}

TEST_F(ControlTest, AClickBesideTheGraphicChildIsTheParentsClick) {
    auto* swatch = new TSwatch(testForm.get());
    swatch->SetParent(testForm.get());
    swatch->SetBounds(20, 30, 40, 20);
    int childClicks = 0, formClicks = 0;
    swatch->OnClick = [&](System::TObject*) { ++childClicks; };
    testForm->OnClick = [&](System::TObject*) { ++formClicks; };
    testForm->Show();
    Click(testForm->Handle(), 60, 50);   // just right of and below the child
    app->ProcessMessages();
    EXPECT_EQ(childClicks, 0);
    EXPECT_EQ(formClicks, 1);
}

TEST_F(ControlTest, GraphicChildrenPaintClippedInCreationOrder) {
    auto* below = new TSwatch(testForm.get());
    below->SetParent(testForm.get());
    below->SetBounds(10, 10, 30, 30);
    auto* above = new TSwatch(testForm.get());
    above->SetParent(testForm.get());
    above->SetBounds(30, 30, 30, 30);
    above->Fill = clLime;
    testForm->Show();
    app->ProcessMessages();
    const PixelSurface& store = *GetBackingStore(testForm->Handle());
    struct Probe {
        int x, y;
        std::uint32_t pixel;
    };
    for (const Probe p : {Probe{10, 10, 0xFF0000u}, Probe{39, 20, 0xFF0000u}, Probe{35, 35, 0x00FF00u},
                          Probe{59, 59, 0x00FF00u}, Probe{9, 9, 0xFFFFFFu}, Probe{60, 60, 0xFFFFFFu},
                          Probe{45, 15, 0xFFFFFFu}})
        EXPECT_EQ(store.Row(p.y)[p.x], p.pixel) << "at " << p.x << "," << p.y;
}

TEST_F(ControlTest, AChildFollowsItsParentsFontUntilItHasItsOwn) {
    auto* follower = new TSwatch(testForm.get());
    follower->SetParent(testForm.get());
    auto* own = new TSwatch(testForm.get());
    own->SetParent(testForm.get());
    TFont big;
    big.Height = -20;
    own->SetFont(big);
    EXPECT_FALSE(own->ParentFont());

    TFont small;
    small.Height = -9;
    testForm->SetFont(small);
    EXPECT_EQ(follower->Font().Height, -9);
    EXPECT_EQ(own->Font().Height, -20);

    own->SetParentFont(true);
    EXPECT_EQ(own->Font().Height, -9);
}

class TFocusBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

TEST_F(ControlTest, TabAndShiftTabMoveInTabOrderOverTheTabStopsThatCanTakeFocus) {
    // Made in this order; their tab order differs.
    struct Box {
        const char* name;
        int tabOrder;
        bool tabStop, enabled, visible;
    };
    const Box boxes[] = {{"c", 2, true, true, true},       {"a", 0, true, true, true},
                         {"off", 1, true, false, true},    {"hidden", 3, true, true, false},
                         {"nostop", 4, false, true, true}, {"b", 5, true, true, true}};
    std::map<HWND, std::string> names;
    for (const Box& b : boxes) {
        auto* box = new TFocusBox(testForm.get());
        box->SetParent(testForm.get());
        box->SetBounds(0, 0, 10, 10);
        box->SetTabOrder(b.tabOrder);
        box->SetTabStop(b.tabStop);
        box->SetEnabled(b.enabled);
        box->SetVisible(b.visible);
        names[box->Handle()] = b.name;
    }
    testForm->Show();
    app->ProcessMessages();
    std::vector<std::string> seen{names[GetFocus()]};
    for (int i = 0; i < 3; ++i) {
        Press(VK_TAB);
        app->ProcessMessages();
        seen.push_back(names[GetFocus()]);
    }
    Input(KeyEvent(VK_SHIFT, true, true));
    Press(VK_TAB, true);
    Input(KeyEvent(VK_SHIFT, false));
    app->ProcessMessages();
    seen.push_back(names[GetFocus()]);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "b", "a", "b"}));
}

// A container that is no form hears what happens inside it, as a form does.
class TRecordingRoot : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<TWinControl*> focused;
    std::vector<TModalResult> results;
    std::vector<unsigned short> dialogKeys;

    void ChildFocused(TWinControl* child) override { focused.push_back(child); }
    void ChildChoseModalResult(TModalResult result) override { results.push_back(result); }

protected:
    bool DialogKey(unsigned short Key, TShiftState) override {
        dialogKeys.push_back(Key);
        return Key == VK_TAB;
    }
};

TEST_F(SessionTest, AContainerThatIsNoFormGetsTheRootsHooks) {
    TRecordingRoot root(nullptr);
    root.SetBounds(10, 10, 200, 100);
    auto* edit = new TEdit(&root);
    edit->SetParent(&root);
    edit->SetBounds(10, 10, 80, 21);
    auto* button = new TBitBtn(&root);
    button->SetParent(&root);
    button->SetBounds(10, 50, 80, 25);
    button->SetModalResult(mrOk);
    root.HandleNeeded();
    edit->SetFocus();
    EXPECT_EQ(root.focused, (std::vector<TWinControl*>{edit}));

    Press(VK_TAB);
    Press(VK_ESCAPE);
    app->ProcessMessages();
    EXPECT_EQ(root.dialogKeys, (std::vector<unsigned short>{VK_TAB, VK_ESCAPE}));
    EXPECT_TRUE(edit->Focused()) << "the root took Tab without moving the focus";

    Click(root.Handle(), 20, 60);
    app->ProcessMessages();
    EXPECT_EQ(root.results, (std::vector<TModalResult>{mrOk}));
}

}  // namespace
