#pragma once
// Compatibility: TApplication is a plain class with the classic members.
// Read/write properties are Get/Set pairs (GetTitle/SetTitle), read-only
// ones a const function of the property's name (Terminated()), events
// std::function members (OnIdle). There is no hidden application window.
#include <functional>

#include "platform/system/ansistring.h"
#include "platform/windows/messages.h"

class TApplication {
public:
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    virtual ~TApplication() = default;

    void Initialize() {}

    const System::AnsiString& GetTitle() const { return FTitle; }
    void SetTitle(const System::AnsiString& title) { FTitle = title; }

    // Dispatches until nothing is waiting; WM_QUIT sets Terminated.
    void ProcessMessages();
    // Dispatches one waiting message; with none, runs the idle step and
    // blocks until one arrives, leaving it in the queue.
    void HandleMessage();
    // HandleMessage until Terminated.
    void Run();
    // Posts the quit message; Terminated becomes true when it is taken.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Runs before HandleMessage blocks; leaving Done false skips the wait.
    std::function<void(bool& Done)> OnIdle;

private:
    bool ProcessMessage();
    void DispatchOne(const MSG& msg);
    void Idle();

    System::AnsiString FTitle;
    bool FTerminated = false;
};

extern TApplication* Application;
