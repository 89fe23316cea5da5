#pragma once
// A canvas on a control. During a paint it draws on the paint DC, moved
// to the control and clipped to it; otherwise on a fresh DC of the window
// the control lies in, taken at each BeginDraw: the window system presents
// what a DC may change from the moment it hands the DC out.
#include "platform/graphics/canvas.h"

class TControl;

class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* control) : FControl(control) {}

    // dc belongs to the window the control lies in: its own, or its
    // parent's for a graphic control.
    void BeginPaint(HDC dc);
    void EndPaint();
    bool Painting() const { return FPainting; }
    // Outside a paint: a view of the window as it is now.
    void BeginDraw();

private:
    void Use(const DeviceContext& dc);

    TControl* FControl;
    DeviceContext FDc;   // the DC seen from the control
    bool FPainting = false;
};
