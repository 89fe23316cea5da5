#include "platform/controls/label.h"

#include "platform/classes/classinfo.h"
#include "platform/controls/draw3d.h"
#include "platform/controls/wincontrol.h"
#include "platform/graphics/canvas.h"

TLabel::TLabel(Classes::TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
}

TLabel::~TLabel() { SetFocusControl(nullptr); }

void TLabel::SetFocusControl(TWinControl* value) {
    if (value == FFocusControl) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = value;
    if (FFocusControl) FFocusControl->FreeNotification(this);
}

void TLabel::Notification(Classes::TComponent* component, Classes::TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == Classes::opRemove && component == FFocusControl) FFocusControl = nullptr;
}

IAccessible* TLabel::AccessibleLabelFor() const { return FFocusControl; }

const Classes::TClassInfo& TLabel::ClassInfo() {
    static const auto info =
        Classes::TClassInfoBuilder<TLabel, TGraphicControl>("TLabel")
            .Property("AutoSize", &TLabel::SetAutoSize)
            .Property("WordWrap", &TLabel::SetWordWrap)
            .Property("Transparent", &TLabel::SetTransparent)
            .Reference("FocusControl", &TLabel::SetFocusControl)
            .Enum("Alignment", &TLabel::SetAlignment,
                  {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}})
            .Build();
    return info;
}

void TLabel::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    Invalidate();
}

void TLabel::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Invalidate();
}

static TTextFormat LabelFormat(TAlignment alignment, bool wordWrap) {
    const TTextFormat align = alignment == taCenter ? tfCenter : alignment == taRightJustify ? tfRight : tfLeft;
    return align | (wordWrap ? tfWordBreak : 0);
}

void TLabel::Paint() {
    TCanvas& canvas = *Canvas();
    const RECT client = ClientRect();
    if (!FTransparent) {
        canvas.Brush()->Color = Color();
        canvas.Brush()->Style = bsSolid;
        canvas.FillRect(client);
    }
    canvas.Brush()->Style = bsClear;
    *canvas.Font() = Font();
    const TTextFormat format = LabelFormat(FAlignment, FWordWrap);
    RECT r = client;
    if (!Enabled()) {
        canvas.Font()->Color = clBtnHighlight;
        RECT shadow{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        canvas.TextRect(shadow, Caption(), format);
        canvas.Font()->Color = clBtnShadow;
    }
    canvas.TextRect(r, Caption(), format);
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::FontChanged() {
    AdjustBounds();
    TGraphicControl::FontChanged();
}

void TLabel::TextChanged() {
    AdjustBounds();
    TGraphicControl::TextChanged();
}

void TLabel::AdjustBounds() {
    if (!FAutoSize || ComponentState().Contains(Classes::csLoading)) return;
    TCanvas measure;
    *measure.Font() = Font();
    // An empty caption keeps the height of a line.
    const System::AnsiString text = Caption().IsEmpty() ? System::AnsiString(" ") : Caption();
    RECT r{0, 0, FWordWrap ? Width() : 0, 0};
    measure.TextRect(r, text, LabelFormat(FAlignment, FWordWrap) | tfCalcRect);
    const int width = FWordWrap ? Width() : r.right - r.left;
    const int left = FAlignment == taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, r.bottom - r.top);
}
