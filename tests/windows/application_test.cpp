#include <future>
#include <thread>

#include "platform/forms/application.h"

#include "tests/support/session.h"

namespace {

using Kind = BackendEvent::Kind;

using ApplicationTest = SessionTest;

TEST_F(ApplicationTest, AHandlerThatProcessesMessagesGetsItsPaintAClickAndADueTick) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 100, 80});
    app->ProcessMessages();
    const RECT sprite{10, 20, 40, 50};
    int depth = 0;
    RECT painted{};
    std::vector<std::pair<UINT, int>> seen;   // message, nesting depth
    proc.handler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            painted = ps.rcPaint;
            EndPaint(hwnd, &ps);
        }
        if (message != WM_PAINT && message != WM_TIMER && message != WM_LBUTTONUP) return false;
        seen.emplace_back(message, depth);
        if (message == WM_TIMER && wParam == 1) {
            ++depth;
            InvalidateRect(hwnd, &sprite, FALSE);
            app->ProcessMessages();
            --depth;
        }
        return true;
    };
    SetTimer(w, 1, 600, nullptr);
    SetTimer(w, 2, 600, nullptr);
    backend->Schedule(600, Mouse(Kind::MouseUp, w, 15, 25));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER));
    ASSERT_EQ(msg.wParam, 1u);
    DispatchMessage(&msg);
    KillTimer(w, 1);
    KillTimer(w, 2);

    const std::vector<std::pair<UINT, int>> expected{
        {WM_TIMER, 0}, {WM_LBUTTONUP, 1}, {WM_PAINT, 1}, {WM_TIMER, 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(painted, sprite);
}

TEST_F(ApplicationTest, HandleMessageDispatchesExactlyOneWaitingMessage) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 10, 10});
    app->ProcessMessages();
    proc.log.clear();
    bool idled = false;
    app->OnIdle = [&](bool&) { idled = true; };
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    app->HandleMessage();
    ASSERT_EQ(proc.log.size(), 1u);
    EXPECT_EQ(proc.log[0].message, WM_USER + 1);
    EXPECT_FALSE(idled);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
}

TEST_F(ApplicationTest, HandleMessageWithNothingWaitingIdlesThenBlocksUntilSomethingArrivesAndLeavesIt) {
    enum class Arrival { Click, Tick, PostFromThread };
    struct Case {
        Arrival arrival;
        UINT expected;
        std::uint64_t at;
    } cases[] = {
        {Arrival::Click, WM_LBUTTONUP, 500},
        {Arrival::Tick, WM_TIMER, 300},
        {Arrival::PostFromThread, MM_MCINOTIFY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.arrival));
        Recorder& proc = Proc();
        const HWND w = Make(proc, {0, 0, 10, 10});
        app->ProcessMessages();
        proc.log.clear();
        int idles = 0;
        std::promise<void> idled;
        app->OnIdle = [&](bool&) {
            if (++idles == 1) idled.set_value();
        };
        const std::uint64_t start = backend->NowMs();
        std::jthread poster;   // joined also when the wait fails
        switch (c.arrival) {
        case Arrival::Click: backend->Schedule(start + c.at, Mouse(Kind::MouseUp, w, 1, 1)); break;
        case Arrival::Tick: SetTimer(w, 9, static_cast<UINT>(c.at), nullptr); break;
        case Arrival::PostFromThread:
            // Posted once the loop has idled, so it arrives while the loop blocks, however slow the machine.
            poster = std::jthread([w, idle = idled.get_future()] {
                if (idle.wait_for(std::chrono::seconds(5)) == std::future_status::ready) PostMessage(w, MM_MCINOTIFY, 0, 0);
            });
            break;
        }
        app->HandleMessage();
        if (poster.joinable()) poster.join();
        EXPECT_EQ(idles, 1);
        EXPECT_TRUE(proc.log.empty()) << "HandleMessage took what it waited for";
        EXPECT_EQ(backend->NowMs(), start + c.at);
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, c.expected);
        KillTimer(w, 9);
        DestroyWindow(w);
    }
}

TEST_F(ApplicationTest, RunEndsWhenTerminated) {
    Recorder& proc = Proc();
    const HWND w = Make(proc, {0, 0, 10, 10});
    proc.handler = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_USER) app->Terminate();
        return false;
    };
    backend->Schedule(1000, Mouse(Kind::MouseDown, w, 1, 1));
    PostMessage(w, WM_USER, 0, 0);
    EXPECT_FALSE(app->Terminated());
    app->Run();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(proc.Of(WM_USER).size(), 1u);
    EXPECT_TRUE(proc.Of(WM_LBUTTONDOWN).empty()) << "Run went on after the quit message";
}

TEST_F(ApplicationTest, ProcessMessagesSetsTerminatedOnQuit) {
    app->Terminate();
    app->ProcessMessages();
    EXPECT_TRUE(app->Terminated());
}

}  // namespace
