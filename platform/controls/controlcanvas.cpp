#include "platform/controls/controlcanvas.h"

#include "platform/controls/wincontrol.h"
#include "platform/windows/window.h"

void TControlCanvas::Use(const DeviceContext& dc) {
    FDc = dc;
    // A graphic control draws on its parent's window, at its own place.
    if (!dynamic_cast<TWinControl*>(FControl)) {
        FDc.origin.x += FControl->Left();
        FDc.origin.y += FControl->Top();
    }
    FDc.clip.Intersect(RECT{FDc.origin.x, FDc.origin.y, FDc.origin.x + FControl->ClientWidth(),
                            FDc.origin.y + FControl->ClientHeight()});
    SetHandle(&FDc);
    *Font() = FControl->Font();
}

void TControlCanvas::BeginPaint(HDC dc) {
    Use(*dc);
    FPainting = true;
}

void TControlCanvas::EndPaint() {
    FPainting = false;
    SetHandle(nullptr);
}

TCanvas* TControlCanvas::PrepareToDraw() {
    if (!FPainting) BeginDraw();
    return this;
}

void TControlCanvas::BeginDraw() {
    auto* windowed = dynamic_cast<TWinControl*>(FControl);
    if (!windowed) windowed = FControl->Parent();
    if (!windowed) {
        SetHandle(nullptr);
        return;
    }
    const HWND handle = windowed->Handle();
    // The DC is a view: what is drawn through the copy is noted in the window's damage all the same.
    const HDC dc = GetDC(handle);
    Use(*dc);
    ReleaseDC(handle, dc);
}
