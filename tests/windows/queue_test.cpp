/*
 * Checks the message queue: which kind of message comes first, what is merged or dropped, how
 * timers keep time, and what happens when a wait cannot end or no window system exists. Most tests
 * run on the fixture's headless backend, whose clock is virtual: events are scheduled at a
 * millisecond, and a blocking GetMessage moves the clock forward to the next one. Asking for one
 * message kind lets time pass while the others stay pending. A few tests build or tear down window
 * systems themselves, and one at a time may exist.
 */
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/exception.h"
#include "platform/windows/cursor.h"
#include "platform/windows/windowsystemobject.h"
#include "tests/support/session.h"

namespace {

using Kind = BackendEvent::Kind;

class QueueTest : public SessionTest {};

TEST_F(QueueTest, PostedThenInputThenPaintThenTimer) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 50, 40});
    Drain();
    SetTimer(w, 7, 100, nullptr);
    backend->Schedule(100, Mouse(Kind::MouseDown, w, 5, 5));
    MSG msg;
    // The filter takes the mouse press at 100 ms and leaves the timer tick, due at the same time,
    // in the queue.
    GetMessage(&msg, w, WM_LBUTTONDOWN, WM_LBUTTONDOWN);   // let virtual time reach the tick
    DispatchMessage(&msg);
    backend->Schedule(backend->NowMs(), Mouse(Kind::MouseUp, w, 5, 5));
    const RECT first{1, 1, 5, 5}, second{20, 10, 30, 20};
    // Posts and invalidations are mixed on purpose, so the order found below cannot just be the
    // order of the calls. Both areas end in one WM_PAINT, after the posts and the input and before
    // the tick.
    InvalidateRect(w, &first, FALSE);
    PostMessage(w, WM_USER + 1, 0, 0);
    InvalidateRect(w, &second, FALSE);
    PostMessage(w, WM_USER + 2, 0, 0);
    proc.log.clear();
    Drain();

    std::vector<UINT> order;
    for (const Received& r : proc.log)
        if (r.message != WM_SETCURSOR) order.push_back(r.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_LBUTTONUP, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, PaintMessagesCoalesceIntoOneCoveringEveryInvalidArea) {
    Recorder& proc = Proc();
    RECT painted{};
    NotePaintedArea(proc, painted);
    const HWND w = Make(proc, {0, 0, 50, 40});
    Drain();
    proc.log.clear();
    const RECT a{1, 2, 5, 6}, b{20, 10, 30, 20};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    InvalidateRect(w, &a, FALSE);
    Drain();
    EXPECT_EQ(proc.Of(WM_PAINT).size(), 1u);
    // The area reported is the bounding box of both rectangles: left and top come from the first,
    // right and bottom from the second.
    EXPECT_EQ(painted, (RECT{1, 2, 30, 20}));
}

TEST_F(QueueTest, TimerTicksCoalesceAndTheNextIsDueOneIntervalAfterTaking) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 10, 10});
    Drain();
    SetTimer(w, 1, 100, nullptr);
    // Nothing takes the tick for 350 ms: three intervals pass, one tick waits.
    backend->Schedule(350, Mouse(Kind::MouseMove, w, 1, 1));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE));
    EXPECT_EQ(backend->NowMs(), 350u);
    proc.log.clear();
    // Takes the waiting tick at 350 ms. The next is due one interval after that, at 450, and not
    // at 400, where a fixed 100 ms grid would put it.
    Drain();
    EXPECT_EQ(proc.Of(WM_TIMER).size(), 1u);

    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(backend->NowMs(), 450u);
    KillTimer(w, 1);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, PeekWithoutRemovingLeavesTheMessage) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 10, 10});
    Drain();
    PostMessage(w, WM_USER, 5, 6);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 10, 10});
    Drain();
    // Quit is requested before the post, yet has to arrive after it. GetMessage then returns FALSE
    // and passes the exit code in wParam.
    PostQuitMessage(3);
    PostMessage(w, WM_USER, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(QueueTest, PostFromAnotherThreadWakesABlockedGetMessage) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 10, 10});
    Drain();
    // The pause is in real time and gives the main thread a chance to block first, so that the
    // post has to wake it.
    std::thread poster([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(w, MM_MCINOTIFY, 1, 2);
    });
    MSG msg;
    // Nothing is scheduled: the backend blocks for real until the post wakes it.
    const bool got = GetMessage(&msg, nullptr, 0, 0);
    poster.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(msg.message, MM_MCINOTIFY);
    EXPECT_EQ(msg.hwnd, w);
}

TEST_F(QueueTest, MessagesForADestroyedWindowAreDropped) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 10, 10});
    PostMessage(w, WM_USER, 0, 0);
    SetTimer(w, 1, 10, nullptr);
    // Destroyed without draining, so the posted message is still waiting and the timer still
    // running when the window goes.
    DestroyWindow(w);
    EXPECT_FALSE(IsWindow(w));
    backend->Schedule(50, Mouse(Kind::MouseDown, w, 1, 1));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, AnExceptionFromAWindowProcedureLeavesDispatchMessage) {
    Recorder& proc = Proc();
    proc.handler = [](HWND, UINT message, WPARAM, LPARAM) -> bool {
        if (message == WM_USER) throw std::runtime_error("from the handler");
        return false;
    };
    const HWND w = Make(proc, {0, 0, 10, 10});
    Drain();
    PostMessage(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The exception must pass through DispatchMessage to whoever runs the loop, not be swallowed
    // on the way.
    EXPECT_THROW(DispatchMessage(&msg), std::runtime_error);
}

TEST_F(QueueTest, TimerProcedureRunsInsteadOfTheWindowProcedure) {
    // Static, because a timer procedure is a plain function pointer and the lambda may not capture
    // anything. The values outlive the test, hence the reset when it runs again.
    static int calls = 0;
    static UINT_PTR seenId = 0;
    calls = 0;
    // Without a window the id passed in is not used; the call picks one and returns it, and that
    // is the id the procedure must see.
    const UINT_PTR id = SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR timer, DWORD) {
        ++calls;
        seenId = timer;
    });
    ASSERT_NE(id, 0u);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    DispatchMessage(&msg);
    KillTimer(nullptr, id);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenId, id);
    EXPECT_EQ(backend->NowMs(), 40u);
}

// A wait past a bound fails the test that waits, not the binary: it throws,
// and every later wait throws again, so no loop of the program runs on.
TEST(HeadlessBounds, AWaitPastABoundThrowsWithTheReasonAndKeepsThrowing) {
    const struct {
        const char* name;
        UINT timerMs;   // 0: no timer
        HeadlessBackend::Limits limits;
        const char* reason;
    } cases[] = {
        {"nothing can ever send a message", 0, {.virtualMs = 1000, .waits = 100, .realWaitMs = 50}, "nothing can send one"},
        {"a timer beyond the virtual bound", 5000, {.virtualMs = 1000, .waits = 100, .realWaitMs = 50},
         "virtual time would pass 1000 ms"},
        {"more waits than allowed", 10, {.virtualMs = 60'000, .waits = 3, .realWaitMs = 50}, "waited more than 3 times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto headless = std::make_unique<HeadlessBackend>();
        // Kept before ownership moves to the window system, which holds the backend for the rest
        // of this pass.
        HeadlessBackend& backend = *headless;
        backend.SetLimits(c.limits);
        const WindowSystem system(std::move(headless));
        if (c.timerMs) SetTimer(nullptr, 0, c.timerMs, nullptr);
        MSG msg;
        std::string why;
        try {
            // Ten calls are more than any case allows. The first two cases fail on the first wait.
            // In the third, each wait costs 10 virtual ms, far from the limit of 60,000, so it is
            // the count of 3 that stops it.
            for (int i = 0; i < 10; ++i) GetMessage(&msg, nullptr, 0, 0);
        } catch (const HeadlessBackend::Failure& failure) {
            why = failure.why;
        }
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(backend.Failed(), why);
        // Even a peek, which would not wait, throws once the backend has failed.
        EXPECT_THROW(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE), HeadlessBackend::Failure) << "a look after the failure";
    }
}

// A handle names one window of the process: a later window system never
// hands out one of an earlier's, so what was posted to those reaches nobody.
TEST(WindowHandles, AreNeverReusedByALaterWindowSystem) {
    std::vector<HWND> earlier;
    Recorder proc;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const WindowSystem system(std::make_unique<HeadlessBackend>());
        // The list grows by two handles a round: none are posted to in the first, two in the
        // second and four in the third.
        for (const HWND old : earlier) PostMessage(old, WM_USER, 0, 0);
        proc.log.clear();
        for (int i = 0; i < 2; ++i) {
            WindowParams params;
            params.procedure = &proc;
            params.rect = {0, 0, 10, 10};
            const HWND made = CreateWindowHandle(params);
            EXPECT_EQ(std::count(earlier.begin(), earlier.end(), made), 0) << made << " again";
            earlier.push_back(made);
        }
        MSG msg;
        // The guard ends the loop after 100 messages, so one that keeps coming back cannot hang
        // the test.
        for (int guard = 0; guard < 100 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) DispatchMessage(&msg);
        EXPECT_TRUE(proc.Of(WM_USER).empty()) << "a message for an earlier window system's window arrived";
    }
}

// The empty body makes the fixture a concrete class, so it can be created as an ordinary object
// and its SetUp and TearDown called by hand.
struct HangingTest final : SessionTest {
    void TestBody() override {}
};

// The fixture as gtest runs it: the body throws, then TearDown runs.
void HangAndTearDown() {
    HangingTest test;
    test.SetUp();
    test.backend->SetLimits({.virtualMs = 1000, .waits = 100, .realWaitMs = 20});
    MSG msg;
    try {
        // No event, timer or post is pending, so the wait runs into the 20 ms limit. The exception
        // is dropped here because TearDown is what should report the reason.
        GetMessage(&msg, nullptr, 0, 0);
    } catch (const HeadlessBackend::Failure&) {
    }
    test.TearDown();
}

TEST(HeadlessBounds, TheFixtureReportsTheReasonAsAFailure) {
    // The macro catches the failure and passes only if there is exactly one, it is not fatal, and
    // it contains this text.
    EXPECT_NONFATAL_FAILURE(HangAndTearDown(), "stopped the program: the program waits for a message and nothing can send one");
}

int gTimerProcCalls = 0;
void CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++gTimerProcCalls; }
void ForgedTimerProc(HWND, UINT, UINT_PTR, DWORD) { ADD_FAILURE() << "a posted WM_TIMER chose the code to run"; }

TEST_F(QueueTest, OnlyATimersOwnProcedureIsCalled) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 10, 10});
    Drain();
    gTimerProcCalls = 0;
    ASSERT_NE(SetTimer(w, 3, 50, &CountingTimerProc), 0u);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER));
    DispatchMessage(&msg);
    EXPECT_EQ(gTimerProcCalls, 1);
    // The same window and id, but a procedure SetTimer never saw.
    PostMessage(w, WM_TIMER, 3, reinterpret_cast<LPARAM>(&ForgedTimerProc));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    // The forged procedure travels in lParam. It must not run, and the count must stay at 1, so
    // the posted message does not call the real procedure either.
    DispatchMessage(&msg);
    EXPECT_EQ(gTimerProcCalls, 1);
    KillTimer(w, 3);
}

// One window system at a time; without one, a post from another thread
// fails quietly and what needs one says so.
TEST_F(QueueTest, WithoutAWindowSystemCallsFailClearly) {
    // The fixture's own window system is still alive here, so a second one is refused.
    EXPECT_THROW(WindowSystem(std::make_unique<HeadlessBackend>()), System::EOSError);
    TearDown();
    EXPECT_FALSE(PostMessage(nullptr, WM_USER, 0, 0));
    MSG msg;
    EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), System::EOSError);
    EXPECT_THROW(LoadCursor(nullptr, IDC_ARROW), System::EOSError);
    EXPECT_THROW(CurrentBackend(), System::EOSError);
    // The framework calls TearDown again after the body, so there must be a window system for it
    // to end.
    SetUp();
}

// Handles are never reused in a process, so a message posted to a window
// of a window system that has ended never reaches one of the next.
TEST_F(QueueTest, AWindowOfAnEndedWindowSystemIsNoneOfTheNext) {
    Recorder& first = Proc();
    const HWND old = Make(first, {0, 0, 10, 10});
    TearDown();
    SetUp();
    // A second recorder, so a message that reached the new window by mistake would show up in its
    // log alone.
    Recorder& second = Proc();
    const HWND now = Make(second, {0, 0, 10, 10});
    EXPECT_NE(now, old);
    EXPECT_FALSE(IsWindow(old));
    PostMessage(old, WM_USER, 0, 0);
    Drain();
    EXPECT_TRUE(second.Of(WM_USER).empty()) << "the new window got what was meant for the old";
}

}  // namespace
