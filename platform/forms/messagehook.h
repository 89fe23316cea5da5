#pragma once
// What the program's message loop lets a service above the window system
// do on the GUI thread: look at each message before it is dispatched, and
// work between messages.
#include "platform/windows/messages.h"

class IMessageHook {
public:
    // True when the hook took the message: it dispatches it later itself, or never.
    virtual bool TakeMessage(const MSG& msg) = 0;
    // Before each message is taken, also before the loop waits.
    virtual void BetweenMessages() = 0;

protected:
    ~IMessageHook() = default;
};
