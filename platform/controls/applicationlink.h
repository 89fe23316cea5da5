#pragma once
// Compatibility: the application object lives a layer above the controls,
// as Forms sits above Controls in the classic library. It registers itself
// here so that a modal loop, the closing of the main form and an exception
// escaping an event handler reach it.
namespace System { class TObject; }
class IAccessible;
class TForm;

class TApplicationLink {
public:
    // One message, or idle processing and a wait when none is waiting.
    virtual void HandleMessage() = 0;
    virtual bool Terminated() const = 0;
    virtual void Terminate() = 0;
    virtual TForm* MainForm() const = 0;
    // The program as a whole gained or lost the desktop's focus.
    virtual void ActivateApplication(bool active) = 0;
    // Shows an exception that escaped an event handler; the program goes on.
    virtual void HandleException(System::TObject* Sender) = 0;
    // The program as a screen reader sees it: the forms' parent.
    virtual IAccessible& AccessibleApplication() = 0;

protected:
    ~TApplicationLink() = default;
};

// Null until the application object exists; then exceptions escaping an
// event handler are shown instead of thrown on.
TApplicationLink* ApplicationLink();
void SetApplicationLink(TApplicationLink* link);
