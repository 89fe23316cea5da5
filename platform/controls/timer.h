#pragma once
// Compatibility: the timer runs on a hidden window of its own, as the
// classic one does; switching it on with no timer left in the system
// raises EOutOfResources.
#include "platform/classes/component.h"
#include "platform/classes/events.h"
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
    void Loaded() override;

private:
    class Window;
    void UpdateTimer();

    Window* FWindow = nullptr;
    unsigned FInterval = 1000;
    bool FEnabled = true;
};
