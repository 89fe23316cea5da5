#pragma once
// A single-line edit: Windows-1252 text, a caret, a selection made with
// Shift and the keys or with the mouse.
// Compatibility: Backspace acts on its key press; there is no translation
// of keys into WM_CHAR here, so control characters in WM_CHAR are ignored.
#include "platform/controls/buddyarrows.h"
#include "platform/controls/customcontrol.h"

class TEdit : public TCustomControl {
public:
    explicit TEdit(Classes::TComponent* AOwner);
    ~TEdit() override;

    static const Classes::TClassInfo& ClassInfo();

    // The selection runs from SelStart for SelLength characters; the caret sits at its moving end.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int value);
    void SetSelLength(int value);
    void SelectAll();
    System::AnsiString SelText() const;
    // Selected when the focus arrives other than by a mouse click.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }

    // The arrows beside it (an up-down whose buddy it is), or null.
    IBuddyArrows* Arrows() const { return FArrows; }
    void SetArrows(IBuddyArrows* arrows) { FArrows = arrows; }

    // With arrows a spin button named by its label, else a plain entry.
    TAccessibleRole AccessibleRole() const override {
        return FArrows ? TAccessibleRole::SpinButton : TAccessibleRole::Entry;
    }
    unsigned AccessibleStates() const override { return TCustomControl::AccessibleStates() | asEditable | asSingleLine; }
    System::AnsiString AccessibleText() const override { return Text(); }
    std::optional<TAccessibleRange> AccessibleValue() const override;
    void SetAccessibleValue(double value) override;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void KeyDown(unsigned short& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void TextChanged() override;

private:
    void Replace(const System::AnsiString& text);
    void MoveCaret(int to, bool extend);
    int CharAt(int x);
    int TextLeft() const;
    void ScrollToCaret();
    void RestartCaret();

    IBuddyArrows* FArrows = nullptr;
    int FAnchor = 0;   // the selection's fixed end
    int FCaret = 0;
    int FScroll = 0;   // pixels of text scrolled out at the left
    bool FAutoSelect = true;
    bool FCaretOn = false;
    bool FMouseSelecting = false;
    bool FMouseFocusing = false;
};
