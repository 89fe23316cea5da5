#include "platform/controls/timer.h"

#include <map>

#include "platform/classes/classinfo.h"
#include "platform/controls/applicationlink.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystemobject.h"

namespace {

struct RunningTimers {
    std::map<UINT_PTR, TTimer*> byId;
};

}  // namespace

TTimer::TTimer(Classes::TComponent* AOwner) : Classes::TComponent(AOwner) { UpdateTimer(); }

TTimer::~TTimer() { StopTimer(); }

const Classes::TClassInfo& TTimer::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TTimer, Classes::TComponent>("TTimer")
                                 .Property("Enabled", &TTimer::SetEnabled)
                                 .Property("Interval", &TTimer::SetInterval)
                                 .Event("OnTimer", &TTimer::OnTimer)
                                 .Build();
    return info;
}

void TTimer::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
    if (value == FInterval) return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::StopTimer() {
    if (!FId) return;
    KillTimer(nullptr, FId);
    if (auto* running = ExistingTable<RunningTimers>()) running->byId.erase(FId);
    FId = 0;
}

void TTimer::UpdateTimer() {
    StopTimer();
    if (!FEnabled || FInterval == 0) return;
    FId = SetTimer(nullptr, 0, FInterval, &TTimer::Tick);
    if (!FId) throw EOutOfResources("Not enough timers available");
    CurrentTable<RunningTimers>().byId[FId] = this;
}

void TTimer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto* running = ExistingTable<RunningTimers>();
    if (!running) return;
    const auto it = running->byId.find(id);
    if (it == running->byId.end()) return;
    TTimer* timer = it->second;
    try {
        timer->Timer();
    } catch (const std::exception&) {
        TApplicationLink* link = ApplicationLink();
        if (!link) throw;
        link->HandleException(timer);
    }
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}
