#include "platform/windows/cursor.h"

#include <tuple>

#include "tests/support/session.h"

namespace {

using Kind = BackendEvent::Kind;

class InputTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        top = Make(topProc, {200, 100, 300, 200});
        outer = Make(outerProc, {10, 10, 60, 60}, top);
        inner = Make(innerProc, {5, 5, 25, 25}, outer);   // (15, 15)-(35, 35) in the top window
        Drain();
        for (Recorder* r : {&topProc, &outerProc, &innerProc}) r->log.clear();
    }

    // Every mouse message any of the three windows got, in order.
    std::vector<Received> MouseLog() const {
        std::vector<Received> out;
        for (const Recorder* r : {&topProc, &outerProc, &innerProc})
            for (const Received& m : r->log)
                if (m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONUP) out.push_back(m);
        return out;
    }

    Recorder& topProc = Proc();
    Recorder& outerProc = Proc();
    Recorder& innerProc = Proc();
    HWND top = nullptr, outer = nullptr, inner = nullptr;
};

TEST_F(InputTest, MouseGoesToTheDeepestChildUnderThePointInItsCoordinates) {
    struct Case {
        int x, y;
        const HWND* target;
        int clientX, clientY;
    } cases[] = {
        {20, 20, &inner, 5, 5},
        {15, 15, &inner, 0, 0},
        {50, 50, &outer, 40, 40},
        {80, 80, &top, 80, 80},
        {60, 60, &top, 60, 60},   // right and bottom edges lie outside
    };
    for (const Case& c : cases) {
        topProc.log.clear();
        outerProc.log.clear();
        innerProc.log.clear();
        Input(Mouse(Kind::MouseDown, top, c.x, c.y));
        Drain();
        const auto got = MouseLog();
        ASSERT_EQ(got.size(), 1u) << "click at " << c.x << "," << c.y;
        EXPECT_EQ(got[0].hwnd, *c.target) << "click at " << c.x << "," << c.y;
        EXPECT_EQ(GET_X_LPARAM(got[0].lParam), c.clientX);
        EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), c.clientY);
        Input(Mouse(Kind::MouseUp, top, c.x, c.y));
        Drain();
    }
}

TEST_F(InputTest, ButtonsAndModifiersArriveInWParam) {
    BackendEvent down = Mouse(Kind::MouseDown, top, 80, 80, 2);
    down.shift = true;
    Input(down);
    BackendEvent move = Mouse(Kind::MouseMove, top, 81, 80);
    move.control = true;
    Input(move);
    Input(Mouse(Kind::MouseUp, top, 81, 80, 2));
    Drain();
    const auto got = MouseLog();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(got[0].wParam, MK_RBUTTON | MK_SHIFT);
    EXPECT_EQ(got[1].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(got[1].wParam, MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(got[2].message, static_cast<UINT>(WM_RBUTTONUP));
    EXPECT_EQ(got[2].wParam, 0u);
}

TEST_F(InputTest, CaptureGetsTheMouseOutsideItself) {
    SetCapture(inner);
    Input(Mouse(Kind::MouseMove, top, 90, 95));
    Drain();
    ReleaseCapture();
    const auto got = MouseLog();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, inner);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 75);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 80);
}

TEST_F(InputTest, ADisabledChildLetsTheMouseThroughToItsParent) {
    EnableWindow(outer, FALSE);
    Input(Mouse(Kind::MouseDown, top, 20, 20));
    Drain();
    const auto got = MouseLog();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, top);
    EXPECT_TRUE(innerProc.log.empty());
}

TEST_F(InputTest, ADisabledTopLevelWindowDropsItsInput) {
    SetFocus(outer);
    EnableWindow(top, FALSE);
    topProc.log.clear();
    outerProc.log.clear();
    Input(Mouse(Kind::MouseDown, top, 80, 80));
    Input(Mouse(Kind::MouseUp, top, 80, 80));
    Input(KeyEventTo(top, VK_SPACE, true));
    Input(CloseRequestEvent(top));
    Drain();
    EXPECT_TRUE(topProc.log.empty());
    EXPECT_TRUE(outerProc.log.empty());

    EnableWindow(top, TRUE);
    Input(Mouse(Kind::MouseUp, top, 80, 80));
    Drain();
    EXPECT_EQ(topProc.Of(WM_LBUTTONUP).size(), 1u);
}

// A press opens something that takes the window away (a modal box disables
// it, or it is destroyed): the release that follows goes to no window, and
// must release all the same, with the capture the press took.
TEST_F(InputTest, AReleaseThatNoWindowMayTakeStillReleases) {
    enum class Then { Disable, Destroy };
    struct Case {
        const char* name;
        Then then;
        int button;
        int virtualKey;
    } cases[] = {
        {"left, disabled", Then::Disable, 1, VK_LBUTTON},
        {"right, disabled", Then::Disable, 2, VK_RBUTTON},
        {"left, destroyed", Then::Destroy, 1, VK_LBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder& otherProc = Proc();
        const HWND other = Make(otherProc, {0, 0, 80, 80});
        Recorder& childProc = Proc();
        Make(childProc, {10, 10, 50, 50}, other);
        childProc.handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) {
            if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN) return false;
            SetCapture(hwnd);
            if (c.then == Then::Disable) EnableWindow(other, FALSE);
            else DestroyWindow(other);
            return true;
        };
        Input(Mouse(Kind::MouseDown, other, 20, 20, c.button));
        Input(Mouse(Kind::MouseUp, other, 20, 20, c.button));
        Drain();
        EXPECT_EQ(GetKeyState(c.virtualKey) & 0x8000, 0) << "the button stays down";
        EXPECT_EQ(GetCapture(), nullptr) << "the capture stays";
        if (c.then == Then::Disable) {
            EXPECT_EQ(childProc.Of(WM_CAPTURECHANGED).size(), 1u);
            EnableWindow(other, TRUE);
            childProc.log.clear();
            Input(Mouse(Kind::MouseMove, other, 21, 20));
            Drain();
            const auto moves = childProc.Of(WM_MOUSEMOVE);
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_EQ(moves[0].wParam, 0u) << "a later move still carries the button";
            DestroyWindow(other);
        }
    }
}

// The state follows the events in order, so a handler sees the keys as they
// were at its own message, also when several events arrived at once.
TEST_F(InputTest, KeyStateIsThatOfTheMessageBeingHandled) {
    SetFocus(outer);
    std::vector<bool> shiftDownAtTab;
    outerProc.handler = [&](HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_KEYDOWN && wParam == VK_TAB) shiftDownAtTab.push_back((GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return false;
    };
    for (const auto& [vk, pressed, shift] : {std::tuple{VK_SHIFT, true, true}, std::tuple{VK_TAB, true, true},
                                             std::tuple{VK_TAB, false, true}, std::tuple{VK_SHIFT, false, false},
                                             std::tuple{VK_TAB, true, false}})
        Input(KeyEventTo(top, vk, pressed, shift));
    Drain();
    EXPECT_EQ(shiftDownAtTab, (std::vector<bool>{true, false}));
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

// Bit 30: the key was down before this message (an auto-repeat, or any
// release); bit 31: the key is being released. One press each, repeat count 1.
TEST_F(InputTest, KeyMessagesCarryThePreviousStateAndTheTransition) {
    SetFocus(outer);
    const struct {
        const char* name;
        bool pressed, repeat;   // as the desktop reports it
        UINT message;
        bool wasDown, releasing;
    } steps[] = {
        {"the first press", true, false, WM_KEYDOWN, false, false},
        {"an auto-repeat", true, true, WM_KEYDOWN, true, false},
        {"another auto-repeat", true, true, WM_KEYDOWN, true, false},
        {"the release", false, false, WM_KEYUP, true, true},
        {"a new press", true, false, WM_KEYDOWN, false, false},
        {"its release", false, false, WM_KEYUP, true, true},
    };
    for (const auto& step : steps) {
        outerProc.log.clear();
        BackendEvent key = KeyEventTo(top, 'Q', step.pressed);
        key.repeat = step.repeat;
        Input(key);
        Drain();
        ASSERT_EQ(outerProc.log.size(), 1u) << step.name;
        const Received& got = outerProc.log[0];
        EXPECT_EQ(got.message, step.message) << step.name;
        EXPECT_EQ(got.wParam, static_cast<WPARAM>('Q')) << step.name;
        const auto data = static_cast<DWORD>(got.lParam);
        EXPECT_EQ((data >> 30) & 1, step.wasDown ? 1u : 0u) << step.name << ": bit 30";
        EXPECT_EQ((data >> 31) & 1, step.releasing ? 1u : 0u) << step.name << ": bit 31";
        EXPECT_EQ(data & 0xFFFF, 1u) << step.name << ": repeat count";
    }
}

TEST_F(InputTest, KeysAndTextGoToTheFocus) {
    SetFocus(outer);
    outerProc.log.clear();
    Input(KeyEventTo(top, 'A', true));
    BackendEvent text;
    text.kind = Kind::Text;
    text.window = top;
    text.text = "a\xFC";
    Input(text);
    Input(KeyEventTo(top, VK_F4, true, false, true));

    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&msg);
    EXPECT_EQ(msg.hwnd, outer);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_NE(GetKeyState('A') & 0x8000, 0);
    Drain();

    const auto chars = outerProc.Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(chars[1].wParam, 0xFCu);
    const auto sys = outerProc.Of(WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].wParam, static_cast<WPARAM>(VK_F4));
    // DefWindowProc turns Alt+F4 into a close request of the top-level window.
    EXPECT_EQ(topProc.Of(WM_CLOSE).size(), 1u);
}

// Return on a box that closes on its press: the press's repeats, text and
// release never reach the window that is active next, whether the desktop's
// key events name the box or the window below.
TEST_F(InputTest, AKeyThatEndsAWindowIsFinishedThere) {
    Recorder& belowProc = Proc();
    const HWND below = Make(belowProc, {0, 0, 100, 100});
    for (const bool eventsNameTheBox : {true, false}) {
        Recorder& boxProc = Proc();
        const HWND box = Make(boxProc, {20, 20, 80, 80});
        boxProc.handler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_KEYDOWN && wParam == VK_RETURN) {
                ShowWindow(hwnd, SW_HIDE);
                SetActiveWindow(below);
            }
            return false;
        };
        SetActiveWindow(box);
        Drain();
        belowProc.log.clear();
        const HWND named = eventsNameTheBox ? box : below;
        BackendEvent text;
        text.kind = Kind::Text;
        text.window = named;
        text.text = "\r";
        BackendEvent repeated = KeyEventTo(named, VK_RETURN, true);
        repeated.repeat = true;
        for (const BackendEvent& e : {KeyEventTo(named, VK_RETURN, true), text, repeated, KeyEventTo(named, VK_RETURN, false)})
            Input(e);
        Drain();
        EXPECT_EQ(boxProc.Of(WM_KEYDOWN).size(), 1u) << "events naming the box: " << eventsNameTheBox;
        for (const UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP})
            EXPECT_TRUE(belowProc.Of(message).empty())
                << "message " << message << " reached the window below; events naming the box: " << eventsNameTheBox;
        EXPECT_EQ(GetKeyState(VK_RETURN) & 0x8000, 0);
        // The next press is the window below's, whole.
        Input(KeyEventTo(below, VK_RETURN, true));
        Input(KeyEventTo(below, VK_RETURN, false));
        Drain();
        EXPECT_EQ(belowProc.Of(WM_KEYDOWN).size(), 1u);
        EXPECT_EQ(belowProc.Of(WM_KEYUP).size(), 1u);
        DestroyWindow(box);
    }
}

// A desktop may lose a release while the focus moves between windows: the
// next press is a press all the same, not the old key's repeat.
TEST_F(InputTest, APressAfterALostReleaseIsANewPress) {
    Recorder& belowProc = Proc();
    const HWND below = Make(belowProc, {0, 0, 100, 100});
    topProc.handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (message == WM_KEYDOWN) DestroyWindow(hwnd);
        return false;
    };
    SetActiveWindow(top);
    Input(KeyEventTo(top, VK_RETURN, true));
    Drain();
    SetActiveWindow(below);
    Input(KeyEventTo(below, VK_RETURN, true));
    Drain();
    EXPECT_EQ(belowProc.Of(WM_KEYDOWN).size(), 1u);
}

TEST_F(InputTest, FocusAndActivationMessages) {
    Recorder& otherProc = Proc();
    const HWND other = Make(otherProc, {0, 0, 50, 50});
    EXPECT_EQ(GetActiveWindow(), other);
    SetFocus(inner);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), inner);
    const auto deactivated = otherProc.Of(WM_ACTIVATE);
    ASSERT_FALSE(deactivated.empty());
    EXPECT_EQ(deactivated.back().wParam, WA_INACTIVE);
    EXPECT_EQ(innerProc.Of(WM_SETFOCUS).size(), 1u);
    SetFocus(outer);
    EXPECT_EQ(innerProc.Of(WM_KILLFOCUS).size(), 1u);
}

TEST_F(InputTest, TheWindowUnderThePointerSetsTheCursor) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    Input(Mouse(Kind::MouseMove, top, 20, 20));
    Drain();
    const auto asked = innerProc.Of(WM_SETCURSOR);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(LOWORD(asked[0].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(asked[0].lParam), WM_MOUSEMOVE);
    EXPECT_EQ(backend->Native(top)->cursor, arrow);
}

}  // namespace

// A disabled window hands a click or the desktop's activation on to the
// enabled window it waits for, through a chain of owned windows.
TEST_F(InputTest, ADisabledOwnerBringsTheWindowItWaitsForToTheFront) {
    Recorder& boxProc = Proc();
    Recorder& innerBoxProc = Proc();
    const HWND box = Make(boxProc, {250, 150, 350, 200}, nullptr, false);
    const HWND innerBox = Make(innerBoxProc, {260, 160, 340, 190}, nullptr, false);
    ASSERT_TRUE(SetWindowOwner(box, top, TRUE));
    ASSERT_TRUE(SetWindowOwner(innerBox, box, TRUE));
    EXPECT_EQ(backend->Native(box)->owner, top);
    EXPECT_TRUE(backend->Native(box)->modal);
    ShowWindow(box, SW_SHOW);
    EnableWindow(top, FALSE);
    EXPECT_FALSE(backend->Native(box)->ownerToldWhileShown) << "the desktop reads it when the window is shown";

    BackendEvent focus;
    focus.kind = Kind::FocusGained;
    focus.window = top;
    struct Case {
        const char* what;
        BackendEvent event;
        bool innerShown;
        HWND expected;
    } cases[] = {
        {"a click", Mouse(Kind::MouseDown, top, 80, 80), false, box},
        {"an activation", focus, false, box},
        {"a click past a disabled box", Mouse(Kind::MouseDown, top, 80, 80), true, innerBox},
    };
    for (const Case& c : cases) {
        if (c.innerShown) {
            ShowWindow(innerBox, SW_SHOW);
            EnableWindow(box, FALSE);
        }
        SetActiveWindow(nullptr);
        const int raised = backend->Native(c.expected)->raised;
        Input(c.event);
        Input(Mouse(Kind::MouseUp, top, 80, 80));
        Drain();
        EXPECT_EQ(GetActiveWindow(), c.expected) << c.what;
        EXPECT_EQ(backend->Native(c.expected)->raised, raised + 1) << c.what;
        EXPECT_TRUE(topProc.Of(WM_LBUTTONDOWN).empty()) << c.what;
    }

    // Without a window to wait for, nothing moves.
    ShowWindow(innerBox, SW_HIDE);
    ShowWindow(box, SW_HIDE);
    SetActiveWindow(nullptr);
    Input(Mouse(Kind::MouseDown, top, 80, 80));
    Drain();
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(InputTest, AnOwnerMustBeAnotherTopLevelWindowAndIsForgottenWithIt) {
    Recorder& boxProc = Proc();
    Recorder& ownerProc = Proc();
    const HWND box = Make(boxProc, {0, 0, 10, 10}, nullptr, false);
    const HWND owner = Make(ownerProc, {0, 0, 10, 10}, nullptr, false);
    EXPECT_FALSE(SetWindowOwner(box, box, TRUE));
    EXPECT_FALSE(SetWindowOwner(box, inner, TRUE));
    EXPECT_FALSE(SetWindowOwner(inner, top, TRUE));
    EXPECT_EQ(GetWindowOwner(box), nullptr);
    EXPECT_TRUE(SetWindowOwner(box, owner, FALSE));
    EXPECT_EQ(GetWindowOwner(box), owner);
    DestroyWindow(owner);
    EXPECT_EQ(GetWindowOwner(box), nullptr);
}

// The program's own activation: only a loss of the focus to another
// program, and its return, change it; the window active last stays known.
TEST_F(InputTest, ActivateAppComesOnlyWithTheDesktopsFocusGoingAndComingBack) {
    Recorder& otherProc = Proc();
    const HWND other = Make(otherProc, {0, 0, 50, 50});
    const auto focusEvent = [](Kind kind, HWND window) {
        BackendEvent e;
        e.kind = kind;
        e.window = window;
        return e;
    };
    const auto appMessages = [&] {
        std::vector<std::pair<HWND, WPARAM>> got;
        for (Recorder* r : {&topProc, &otherProc})
            for (const Received& m : r->Of(WM_ACTIVATEAPP)) got.emplace_back(m.hwnd, m.wParam);
        topProc.log.clear();
        otherProc.log.clear();
        return got;
    };
    using Got = std::vector<std::pair<HWND, WPARAM>>;

    Input(focusEvent(Kind::FocusGained, top));
    Drain();
    EXPECT_EQ(appMessages(), (Got{{top, TRUE}}));
    // Between our own windows, arriving together as the desktop reports them.
    Input(focusEvent(Kind::FocusLost, top));
    Input(focusEvent(Kind::FocusGained, other));
    Drain();
    EXPECT_EQ(appMessages(), Got{});
    EXPECT_EQ(GetActiveWindow(), other);
    // To another program and back.
    Input(focusEvent(Kind::FocusLost, other));
    Drain();
    EXPECT_EQ(appMessages(), (Got{{other, FALSE}}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetLastActiveWindow(), other);
    Input(focusEvent(Kind::FocusGained, other));
    Drain();
    EXPECT_EQ(appMessages(), (Got{{other, TRUE}}));
    EXPECT_EQ(GetActiveWindow(), other);

    ShowWindow(other, SW_HIDE);
    EXPECT_EQ(GetLastActiveWindow(), other) << "hidden, not gone";
    DestroyWindow(other);
    EXPECT_EQ(GetLastActiveWindow(), nullptr);
}
