/*
 * Runs the program's message loop, owns its forms and shows exceptions that escape from handlers.
 * Run repeats HandleMessage, which takes one message or idles, until the WM_QUIT posted by
 * Terminate is taken and sets FTerminated.
 */
#include "platform/forms/application.h"

#include "platform/controls/form.h"
#include "platform/forms/messagebox.h"
#include "platform/forms/messagehook.h"
#include "platform/system/exception.h"
#include "platform/windows/window.h"

TApplication* Application = nullptr;

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::HandleMessage() {
    if (!ProcessMessage()) Idle();
}

TApplication::TApplication() : Classes::TComponent(nullptr) { SetApplicationLink(this); }

TApplication::~TApplication() {
    // The forms go while the window system is still there.
    DestroyComponents();
    // Another object may have taken the link since; then it is left alone.
    if (ApplicationLink() == this) SetApplicationLink(nullptr);
}

void TApplication::Run() {
    if (FMainForm) FMainForm->Show();
    while (!FTerminated) HandleMessage();
    // Leaves the destructor's own call only what was made after this point, or everything if Run
    // was never used.
    DestroyComponents();
}

void TApplication::Notification(Classes::TComponent* component, Classes::TOperation operation) {
    Classes::TComponent::Notification(component, operation);
    // Keeps FMainForm from dangling; the loop itself goes on.
    if (operation == Classes::opRemove && component == FMainForm) FMainForm = nullptr;
}

int TApplication::MessageBox(const System::AnsiString& Text, const System::AnsiString& Caption, unsigned Flags) {
    return ShowMessageBox(Text, Caption, Flags);
}

void TApplication::ShowException(const System::Exception* E) {
    MessageBox(E->Message() + ".", FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(System::TObject*) {
    try {
        // Rethrows the current exception to sort it by type; with none being handled this ends the
        // program.
        throw;
    } catch (const System::Exception& e) {
        ShowException(&e);
    } catch (const std::exception& e) {
        const System::Exception wrapped(System::MessageOf(e));
        ShowException(&wrapped);
    }
}

void TApplication::ActivateApplication(bool active) {
    if (active == FActive) return;
    FActive = active;
    const Classes::TNotifyEvent& event = active ? OnActivate : OnDeactivate;
    if (event) event(this);
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

bool TApplication::ProcessMessage() {
    if (FHook) FHook->BetweenMessages();
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    // WM_QUIT is neither offered to the hook nor dispatched.
    if (msg.message == WM_QUIT)
        FTerminated = true;
    else if (!FHook || !FHook->TakeMessage(msg))
        DispatchMessage(&msg);
    return true;
}

void TApplication::Idle() {
    bool done = true;
    if (OnIdle) OnIdle(done);
    // When OnIdle clears done, the loop comes straight back and can idle again.
    if (done) WaitMessage();
}
