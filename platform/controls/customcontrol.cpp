#include "platform/controls/customcontrol.h"

#include "platform/classes/classinfo.h"
#include "platform/controls/controlcanvas.h"

TCustomControl::TCustomControl(Classes::TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

const Classes::TClassInfo& TCustomControl::ClassInfo() {
    static const auto info = Classes::TClassInfoBuilder<TCustomControl, TWinControl>("TCustomControl").Build();
    return info;
}

TCanvas* TCustomControl::Canvas() { return FCanvas->PrepareToDraw(); }

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC dc) {
    FCanvas->PaintOn(dc, [this] { Paint(); });
}
