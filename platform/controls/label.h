#pragma once
// Compatibility: Transparent defaults to false as in the classic library: the
// label fills its rectangle with its Color (the parent's face) before the text.
#include "platform/controls/graphiccontrol.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TWinControl;

class TLabel : public TGraphicControl {
public:
    explicit TLabel(Classes::TComponent* AOwner);
    ~TLabel() override;

    static const Classes::TClassInfo& ClassInfo();

    // On: the label takes its text's size (with WordWrap, only its height).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    // The control the label names; a screen reader reads the caption as its name.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* value);

    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Label; }
    System::AnsiString AccessibleName() const override { return Caption(); }
    System::AnsiString AccessibleText() const override { return Caption(); }
    IAccessible* AccessibleLabelFor() const override;

protected:
    void Paint() override;
    void Loaded() override;
    void FontChanged() override;
    void TextChanged() override;
    void Notification(Classes::TComponent* component, Classes::TOperation operation) override;

private:
    void AdjustBounds();

    TWinControl* FFocusControl = nullptr;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FTransparent = false;
};
