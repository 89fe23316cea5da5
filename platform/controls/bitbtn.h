#pragma once
// Compatibility: of the stock kinds only bkOK is known; glyphs sit left of
// the caption.
#include <memory>

#include "platform/controls/customcontrol.h"
#include "platform/controls/dialogbutton.h"

class TBitmap;

enum TBitBtnKind { bkCustom, bkOK };

class TBitBtn : public TCustomControl, public IDialogButton {
public:
    explicit TBitBtn(Classes::TComponent* AOwner);
    ~TBitBtn() override;

    static const Classes::TClassInfo& ClassInfo();

    // Cells side by side: normal, disabled, pressed; the bottom-left pixel is transparent.
    TBitmap* Glyph() { return FGlyph.get(); }
    void SetGlyph(const TBitmap& value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    // bkOK brings its caption, glyph, Default and ModalResult.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind value);
    // Enter anywhere in the form presses the default button; Escape the cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    // Given to the form when the button is clicked.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    // Pixels between glyph and caption; Margin -1 centres both.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);

    bool IsDefault() const override { return FDefault; }
    bool IsCancel() const override { return FCancel; }
    void Press() override { Click(); }

    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::PushButton; }
    System::AnsiString AccessibleName() const override { return Caption(); }
    unsigned AccessibleStates() const override { return TCustomControl::AccessibleStates() | (FDefault ? asDefault : 0u); }
    bool HasAccessiblePress() const override { return true; }
    void AccessiblePress() override {
        if (TakesInput()) Click();
    }

protected:
    void Click() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void KeyDown(unsigned short& Key, TShiftState Shift) override;
    void KeyUp(unsigned short& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // Shows the black frame: focused, or the default while no button has the focus.
    bool Framed() const;
    void SetDown(bool value);
    void InvalidateDefaults();

    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    TBitBtnKind FKind = bkCustom;
    TModalResult FModalResult = mrNone;
    int FSpacing = 4;
    int FMargin = -1;
    bool FDefault = false;
    bool FCancel = false;
    bool FDown = false;          // drawn pressed
    bool FMouseDown = false;     // left button went down on it
    bool FSpaceDown = false;
};
