#pragma once
// Compatibility: properties are function pairs, Caption() and
// SetCaption(value), as TComponent's Name(); events are std::function
// members (OnClick). Messages travel WndProc -> Dispatch -> the handler for
// the number -> DefaultHandler, as in the classic library, so a class may
// override Dispatch to route a number of its own. Bounds are held within
// the 16 bits of a mouse message's coordinates; sizes are never negative.
#include "platform/classes/component.h"
#include "platform/controls/accessible.h"
#include "platform/controls/controltypes.h"
#include "platform/controls/tmessage.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/system/ansistring.h"
#include "platform/windows/wintypes.h"

class TWinControl;

class TControl : public Classes::TComponent, public IAccessible {
public:
    explicit TControl(Classes::TComponent* AOwner);
    ~TControl() override;

    static const Classes::TClassInfo& ClassInfo();

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    RECT BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }

    // The client area in the control's own coordinates, from (0, 0).
    virtual RECT ClientRect() const;
    int ClientWidth() const { return ClientRect().right; }
    int ClientHeight() const { return ClientRect().bottom; }
    virtual void SetClientWidth(int value);
    virtual void SetClientHeight(int value);

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);
    void SetParentComponent(Classes::TComponent* parent) override;

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // Visible here and in every parent.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    // The control follows its parent's font until a font of its own is set.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    const System::AnsiString& Caption() const { return FText; }
    void SetCaption(const System::AnsiString& value);
    const System::AnsiString& Text() const { return FText; }
    void SetText(const System::AnsiString& value) { SetCaption(value); }

    TColor Color() const { return FColor; }
    void SetColor(TColor value);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);

    // Marks the control for repainting by the next paint message.
    virtual void Invalidate();
    // Paints it now.
    void Repaint();

    // Sends a message straight to WndProc; returns its Result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    void Dispatch(void* Message) override;
    void DefaultHandler(void* Message) override;

    // The accessible face: left out, nameless, unless a control says more.
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::None; }
    System::AnsiString AccessibleName() const override { return {}; }
    System::AnsiString AccessibleDescription() const override { return {}; }
    unsigned AccessibleStates() const override;
    IAccessible* AccessibleParent() const override;
    int AccessibleChildCount() const override { return 0; }
    IAccessible* AccessibleChild(int) const override { return nullptr; }
    RECT AccessibleBounds() const override;
    System::AnsiString AccessibleText() const override { return {}; }
    std::optional<TAccessibleRange> AccessibleValue() const override { return std::nullopt; }
    void SetAccessibleValue(double) override {}
    IAccessible* AccessibleLabelFor() const override { return nullptr; }
    // The control in the same window whose label this is.
    IAccessible* AccessibleLabelledBy() const override;
    bool HasAccessiblePress() const override { return false; }
    void AccessiblePress() override {}

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    virtual void Click();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    // After the named property changed; the base repaints.
    virtual void FontChanged();
    virtual void TextChanged();
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    // Window-system bookkeeping after SetBounds moved or sized the control.
    virtual void BoundsChanged();
    // Pixels of the parent's client area the control covers, for graphic controls.
    void InvalidateOnParent();

private:
    friend class TWinControl;
    TFont* FontToRead();
    void ParentFontChanged(const TFont& font);
    void HandleMouse(TMessage& message);

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    bool FParentFont = true;
    bool FClicking = false;   // a left press went down on this control
    TFont FFont;
    System::AnsiString FText;
    TColor FColor = clBtnFace;
    TCursor FCursor = crDefault;
};
