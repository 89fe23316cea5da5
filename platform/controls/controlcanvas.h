#pragma once
// A canvas on a control. During a paint it draws on the paint DC, moved
// to the control and clipped to it; otherwise on a fresh DC of the window
// the control lies in, taken by each PrepareToDraw(): the window system
// presents what is drawn through it.
#include "platform/graphics/canvas.h"

class TControl;

class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* control) : FControl(control) {}

    // Runs paint() with the canvas on dc, which belongs to the window the
    // control lies in: its own, or its parent's for a graphic control.
    template <class Paint>
    void PaintOn(HDC dc, Paint paint) {
        BeginPaint(dc);
        struct End {
            TControlCanvas* canvas;
            ~End() { canvas->EndPaint(); }
        } end{this};
        paint();
    }
    // The canvas to draw on now: inside PaintOn on the paint DC; outside,
    // it first takes a fresh DC, a view of the window as it is now.
    TCanvas* PrepareToDraw();

private:
    void BeginPaint(HDC dc);
    void EndPaint();
    void BeginDraw();
    void Use(const DeviceContext& dc);

    TControl* FControl;
    DeviceContext FDc;   // the DC seen from the control
    bool FPainting = false;
};
