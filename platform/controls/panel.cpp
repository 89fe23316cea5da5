#include "platform/controls/panel.h"

#include "platform/classes/classinfo.h"
#include "platform/controls/draw3d.h"
#include "platform/graphics/canvas.h"

namespace {

void Bevel(TCanvas& canvas, RECT& r, TBevelCut cut, int width) {
    if (cut == bvNone) return;
    const bool raised = cut == bvRaised;
    Frame3D(canvas, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, width);
}

}  // namespace

TPanel::TPanel(Classes::TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 41);
}

const Classes::TClassInfo& TPanel::ClassInfo() {
    static const auto info = [] {
        const auto cuts = {std::pair<const char*, TBevelCut>{"bvNone", bvNone}, {"bvLowered", bvLowered},
                           {"bvRaised", bvRaised}};
        return Classes::TClassInfoBuilder<TPanel, TCustomControl>("TPanel")
            .Enum("BevelOuter", &TPanel::SetBevelOuter, cuts)
            .Enum("BevelInner", &TPanel::SetBevelInner, cuts)
            .Property("BevelWidth", &TPanel::SetBevelWidth)
            .Build();
    }();
    return info;
}

void TPanel::SetBevelOuter(TBevelCut value) {
    FBevelOuter = value;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut value) {
    FBevelInner = value;
    Invalidate();
}

void TPanel::SetBevelWidth(int value) {
    FBevelWidth = value < 1 ? 1 : value;
    Invalidate();
}

void TPanel::Paint() {
    TCanvas& canvas = *Canvas();
    RECT r = ClientRect();
    Bevel(canvas, r, FBevelOuter, FBevelWidth);
    Bevel(canvas, r, FBevelInner, FBevelWidth);
    canvas.Brush()->Color = Color();
    canvas.Brush()->Style = bsSolid;
    canvas.FillRect(r);
    if (Caption().IsEmpty()) return;
    *canvas.Font() = Font();
    canvas.Brush()->Style = bsClear;
    canvas.TextRect(r, Caption(), tfCenter | tfVerticalCenter);
}
