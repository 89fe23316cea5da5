#pragma once
// Compatibility: Transparent defaults to false as in the classic library: the
// label fills its rectangle with its Color (the parent's face) before the text.
#include "platform/controls/graphiccontrol.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(Classes::TComponent* AOwner);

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

protected:
    void Paint() override;
    void Loaded() override;
    void FontChanged() override;
    void TextChanged() override;

private:
    void AdjustBounds();

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FTransparent = false;
};
