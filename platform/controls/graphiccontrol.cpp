#include "platform/controls/graphiccontrol.h"

#include "platform/classes/classinfo.h"
#include "platform/controls/controlcanvas.h"

TGraphicControl::TGraphicControl(Classes::TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

const Classes::TClassInfo& TGraphicControl::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TGraphicControl, TControl>("TGraphicControl").Build();
    return info;
}

TCanvas* TGraphicControl::Canvas() { return FCanvas->PrepareToDraw(); }

void TGraphicControl::Paint() {}

void TGraphicControl::PaintOn(HDC parentDc) {
    FCanvas->PaintOn(parentDc, [this] { Paint(); });
}
