#pragma once
// Compatibility: a windowed control's window is made when first needed
// (Handle, or its parent getting one) and keeps the control's bounds, text
// and visibility. Children stack in the order they were given their parent.
// The control at the top of a parent chain (the root: a form, or any other
// container) hears through virtual hooks what happens inside it: keys for
// the dialog, the focus, a modal result chosen.
#include <memory>
#include <vector>

#include "platform/controls/control.h"
#include "platform/windows/window.h"

class TWinControl : public TControl {
public:
    explicit TWinControl(Classes::TComponent* AOwner);
    ~TWinControl() override;

    static const Classes::TClassInfo& ClassInfo();

    // Creates the window (hidden if the control is) when there is none yet.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)); }
    // The topmost visible, enabled non-windowed child under a client point.
    TControl* ControlAtPos(POINT p) const;

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }

    bool CanFocus() const;
    // As CanFocus, in a window that takes input (no modal form over it):
    // what a user could change, a screen reader may too.
    bool TakesInput() const;
    bool Focused() const;
    virtual void SetFocus();
    // The next (or previous) tab stop after current among this control's
    // descendants, wrapping around; null when there is none.
    TWinControl* FindNextControl(TWinControl* current, bool forward) const;
    void SelectNext(TWinControl* current, bool forward);

    // Hooks of the root control, for what happens inside it.
    // A control inside took the focus.
    virtual void ChildFocused(TWinControl* child);
    // A control inside (a button) chose how a modal loop ends.
    virtual void ChildChoseModalResult(TModalResult result);

    // Its shown children that are in the accessible tree, in stacking order.
    int AccessibleChildCount() const override;
    IAccessible* AccessibleChild(int index) const override;
    unsigned AccessibleStates() const override;

    void SetParent(TWinControl* parent) override;
    void Invalidate() override;
    void Dispatch(void* Message) override;
    void DefaultHandler(void* Message) override;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    // What the window is made with; a form sets a frame and a screen position.
    virtual void CreateParams(WindowParams& params);
    virtual void CreateWnd();
    void DestroyHandle();
    // Draws the control itself into a paint DC; its graphic children follow.
    virtual void PaintWindow(HDC dc);
    void PaintControls(HDC dc);
    virtual void KeyDown(unsigned short& Key, TShiftState Shift);
    virtual void KeyUp(unsigned short& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // At the root: Tab, Enter, Escape that the focused control inside left
    // alone; true when used.
    virtual bool DialogKey(unsigned short Key, TShiftState Shift);

    void FontChanged() override;
    void TextChanged() override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    void BoundsChanged() override;

private:
    friend class TControl;
    class Procedure;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void CreateChildHandles();
    void WMPaint(TMessage& message);
    void WMEraseBkgnd(TMessage& message);
    void WMMouse(TMessage& message);
    void WMKey(TMessage& message);
    void WMSetCursor(TMessage& message);
    void WMDestroy();
    void TabList(std::vector<TWinControl*>& list) const;
    std::vector<TControl*> AccessibleChildren() const;

    std::unique_ptr<Procedure> FProcedure;
    HWND FHandle = nullptr;
    std::vector<TControl*> FControls;
    TControl* FMouseControl = nullptr;   // the graphic child that took a press
    int FTabOrder = -1;
    bool FTabStop = false;
};

// The control whose window it is, or null.
TWinControl* FindControl(HWND hwnd);
// The top of the control's parent chain (the control itself when it has no
// parent); null when that is not a windowed control.
TWinControl* RootControl(TControl* control);

// Shift state from a mouse message's wParam and the keyboard.
TShiftState MouseShiftState(WPARAM keys);
TShiftState KeyboardShiftState();
