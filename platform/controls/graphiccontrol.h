#pragma once
// A control without a window: its parent paints it and forwards its mouse messages.
#include <memory>

#include "platform/controls/control.h"
#include "platform/windows/devicecontext.h"

class TCanvas;
class TControlCanvas;

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(Classes::TComponent* AOwner);
    ~TGraphicControl() override;

    static const Classes::TClassInfo& ClassInfo();

    // Valid while Paint runs: the parent's paint DC, moved to the control and clipped to it.
    TCanvas* Canvas();

protected:
    virtual void Paint();

private:
    friend class TWinControl;
    void PaintOn(HDC parentDc);

    std::unique_ptr<TControlCanvas> FCanvas;
};
