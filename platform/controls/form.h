#pragma once
// Compatibility: a form built from a description reads it in its own
// constructor, the first thing in the body:
//
//     TForm1::TForm1(Classes::TComponent* Owner) : TForm(Owner) { ReadForm(); }
//
// The base constructor cannot do it, as the classic one does, because
// C++ gives a base no access to the derived class's published fields
// before they exist. A TForm that never calls ReadForm is an empty form.
// Left, Top, Width and Height of a form are those of its client area on
// the screen: the window manager's frame is not ours to measure. The frame
// is dialog or single; every other style gets the single one, and
// biMaximize gives no box: a form keeps the size its description or
// SetBounds gives it, the user cannot change it. Of the positions only
// poScreenCenter moves the form.
#include <memory>
#include <vector>

#include "platform/controls/customcontrol.h"

class IDialogButton;
class TIcon;

class TForm : public TCustomControl {
public:
    explicit TForm(Classes::TComponent* AOwner);
    ~TForm() override;

    static const Classes::TClassInfo& ClassInfo();

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; }
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value) { FBorderIcons = value; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }

    // The frame's icon; an empty one leaves the window system's.
    TIcon* Icon() { return FIcon.get(); }
    void SetIcon(const TIcon& icon);

    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int value) { FTextHeight = value; }

    void Show();
    void Hide();
    // Asks OnCloseQuery, then OnClose decides: hide (the default), free,
    // minimise or stay. Closing the main form terminates the application.
    void Close();
    virtual bool CloseQuery();
    // Disables the program's other windows and runs the message loop until
    // ModalResult is set and CloseQuery agrees, or until the application
    // terminates: then mrCancel, without asking.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    // The control that gets the focus when the form is activated.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);

    void ChildFocused(TWinControl* child) override { SetActiveControl(child); }
    void ChildChoseModalResult(TModalResult result) override { SetModalResult(result); }

    void Dispatch(void* Message) override;

    // A dialog frame is a dialog, any other a frame; the application is the parent.
    TAccessibleRole AccessibleRole() const override;
    System::AnsiString AccessibleName() const override { return Caption(); }
    // Its short free-standing texts (a score), which screen readers skip
    // when they read a window opening; the longer ones they read anyway.
    System::AnsiString AccessibleDescription() const override;
    unsigned AccessibleStates() const override;
    IAccessible* AccessibleParent() const override;
    RECT AccessibleBounds() const override { return BoundsRect(); }

    // When the program's active form changes to this form or away from it:
    // a form shown, a modal form closed and its owner active again; not
    // when the program as a whole gains or loses the focus (that is the
    // application object's OnActivate and OnDeactivate).
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    // False for a window of the system's rather than the program's, such as
    // a message box: its coming and going changes the program's active form
    // neither to it nor back to its owner, so no OnActivate fires for either.
    virtual bool IsProgramForm() const { return true; }
    // Reads the form description stored as RT_RCDATA under this class's
    // name in capitals ("TFORM1") into this form; EResNotFound without one.
    void ReadForm();
    void CreateParams(WindowParams& params) override;
    void Paint() override;
    bool DialogKey(unsigned short Key, TShiftState Shift) override;
    // Enter and Escape: the visible, enabled default (or cancel) button
    // among the form's controls; null when none.
    virtual IDialogButton* FindDialogButton(bool cancel) const;
    void Notification(Classes::TComponent* component, Classes::TOperation operation) override;
    void VisibleChanged() override;
    void CreateWnd() override;

private:
    TIcon* IconToRead() { return FIcon.get(); }
    void WMActivate(TMessage& message);
    static void SetProgramActiveForm(TForm* form);
    void Center();
    bool CloseModal();

    std::unique_ptr<TIcon> FIcon;
    TWinControl* FActiveControl = nullptr;
    TBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TModalResult FModalResult = mrNone;
    int FPixelsPerInch = ScreenPixelsPerInch;
    int FTextHeight = 13;
    bool FCentered = false;
    RECT FCenteredAt;   // where it was centred, to tell whether it was moved since
    bool FModal = false;
};

// The program's forms that are shown (message boxes too), oldest first.
std::vector<TForm*> ShownForms();
