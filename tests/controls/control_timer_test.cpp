// Timers in virtual time.
#include <cstdint>
#include <vector>

#include "tests/support/session.h"
#include "platform/controls/timer.h"

namespace {

class TimerTest : public SessionTest {};

TEST_F(TimerTest, TicksAtItsIntervalAndRestartsWhenTheIntervalChanges) {
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    const std::uint64_t start = backend->NowMs();
    std::vector<std::uint64_t> ticks;
    timer.OnTimer = [&](System::TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ticks.push_back(backend->NowMs() - start);
        if (ticks.size() == 1) timer.SetInterval(600);
        if (ticks.size() == 3) timer.SetInterval(100);
        if (ticks.size() == 5) timer.SetEnabled(false);
    };
    while (timer.Enabled()) app->HandleMessage();
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{1000, 1600, 2200, 2300, 2400}));
}

TEST_F(TimerTest, SwitchingOffAndOnStartsAFreshInterval) {
    TTimer timer(nullptr);
    timer.SetInterval(500);
    TTimer nudge(nullptr);
    nudge.SetInterval(300);
    std::vector<std::uint64_t> ticks;
    const std::uint64_t start = backend->NowMs();
    nudge.OnTimer = [&](System::TObject*) {
        nudge.SetEnabled(false);
        timer.SetEnabled(false);
        timer.SetEnabled(true);
    };
    timer.OnTimer = [&](System::TObject*) {
        ticks.push_back(backend->NowMs() - start);
        timer.SetEnabled(false);
    };
    while (timer.Enabled()) app->HandleMessage();
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{800}));
}

TEST_F(TimerTest, ADisabledOrDestroyedTimerDoesNotTick) {
    int ticks = 0;
    auto* gone = new TTimer(nullptr);
    gone->SetInterval(50);
    gone->OnTimer = [&](System::TObject*) { ++ticks; };
    TTimer off(nullptr);
    off.SetInterval(50);
    off.SetEnabled(false);
    off.OnTimer = [&](System::TObject*) { ++ticks; };
    delete gone;
    bool done = false;
    TTimer later(nullptr);
    later.SetInterval(500);
    later.OnTimer = [&](System::TObject*) { done = true; };
    while (!done) app->HandleMessage();
    EXPECT_EQ(ticks, 0);
}

}  // namespace
