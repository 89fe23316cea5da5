#pragma once
// Compatibility: the timer is a thread timer with a callback rather than a
// hidden window of its own, since every top-level window here is a native
// one. It runs while Enabled and Interval is not 0, with or without OnTimer.
// Switching it on with no timer left in the system raises EOutOfResources.
#include "platform/classes/component.h"
#include "platform/controls/controltypes.h"
#include "platform/system/exception.h"
#include "platform/windows/wintypes.h"

class EOutOfResources : public System::EOSError {
public:
    using EOSError::EOSError;
};

class TTimer : public Classes::TComponent {
public:
    explicit TTimer(Classes::TComponent* AOwner);
    ~TTimer() override;

    static const Classes::TClassInfo& ClassInfo();

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned value);

    TNotifyEvent OnTimer;

protected:
    virtual void Timer();

private:
    static void Tick(HWND, UINT, UINT_PTR id, DWORD);
    void UpdateTimer();
    void StopTimer();

    UINT_PTR FId = 0;
    unsigned FInterval = 1000;
    bool FEnabled = true;
};
