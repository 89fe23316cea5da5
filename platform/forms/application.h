#pragma once
// Compatibility: TApplication is a plain class with the classic members.
// Read/write properties are Get/Set pairs (GetTitle/SetTitle), read-only
// ones a const function of the property's name (Terminated()), events
// std::function members (OnIdle). There is no hidden application window.
// The forms CreateForm makes are owned by the application and destroyed
// when Run returns. The class library's start (classlibrary.h) makes the
// application object; Application is null before and after.
#include <functional>

#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/controls/applicationlink.h"
#include "platform/forms/applicationface.h"
#include "platform/system/ansistring.h"

namespace System { class Exception; }
class IMessageHook;
class TForm;

class TApplication : public Classes::TComponent, public TApplicationLink {
public:
    TApplication();
    ~TApplication() override;

    void Initialize() {}

    const System::AnsiString& GetTitle() const { return FTitle; }
    void SetTitle(const System::AnsiString& title) { FTitle = title; }

    // Dispatches until nothing is waiting; WM_QUIT sets Terminated.
    void ProcessMessages();
    // Dispatches one waiting message; with none, runs the idle step and
    // blocks until one arrives, leaving it in the queue.
    void HandleMessage() override;
    // Shows the main form, then HandleMessage until Terminated.
    void Run();
    // Posts the quit message; Terminated becomes true when it is taken.
    void Terminate() override;
    bool Terminated() const override { return FTerminated; }

    // Application->CreateForm(&MainWnd): a T owned by the application; the
    // first form made this way becomes the main form.
    template <class T>
    void CreateForm(T** Reference) {
        T* form = new T(this);
        *Reference = form;
        if (!FMainForm) FMainForm = form;
    }
    TForm* MainForm() const override { return FMainForm; }

    // Whether one of the program's windows has the desktop's focus. The
    // events fire when that changes, never when the focus moves between
    // the program's own windows.
    bool Active() const { return FActive; }
    void ActivateApplication(bool active) override;
    Classes::TNotifyEvent OnActivate;
    Classes::TNotifyEvent OnDeactivate;

    // Modal to the whole program; returns IDOK.
    int MessageBox(const System::AnsiString& Text, const System::AnsiString& Caption, unsigned Flags);
    // The stop icon, Title as caption, the message followed by ".".
    void ShowException(const System::Exception* E);
    // Inside a catch block: shows the exception being handled.
    void HandleException(System::TObject* Sender) override;

    IAccessible& AccessibleApplication() override { return FFace; }
    // One hook at most (null: none); every loop of the program runs it.
    void SetMessageHook(IMessageHook* hook) { FHook = hook; }

    // Runs before HandleMessage blocks; leaving Done false skips the wait.
    std::function<void(bool& Done)> OnIdle;

protected:
    void Notification(Classes::TComponent* component, Classes::TOperation operation) override;

private:
    bool ProcessMessage();
    void Idle();

    System::AnsiString FTitle;
    TApplicationFace FFace{*this};
    TForm* FMainForm = nullptr;
    IMessageHook* FHook = nullptr;
    bool FTerminated = false;
    bool FActive = false;
};

extern TApplication* Application;
