#include "platform/forms/application.h"

#include "platform/windows/window.h"

namespace {
TApplication TheApplication;
}

TApplication* Application = &TheApplication;

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::HandleMessage() {
    if (!ProcessMessage()) Idle();
}

void TApplication::Run() {
    while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT)
        FTerminated = true;
    else
        DispatchOne(msg);
    return true;
}

void TApplication::DispatchOne(const MSG& msg) {
    DispatchMessage(&msg);
}

void TApplication::Idle() {
    bool done = true;
    if (OnIdle) OnIdle(done);
    if (done) WaitMessage();
}
