#pragma once
// A windowed control that draws itself on its Canvas in Paint.
#include <memory>

#include "platform/controls/wincontrol.h"

class TCanvas;
class TControlCanvas;

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(Classes::TComponent* AOwner);
    ~TCustomControl() override;

    static const Classes::TClassInfo& ClassInfo();

    // The paint DC inside Paint; outside, a DC of the window.
    TCanvas* Canvas();

protected:
    virtual void Paint();
    void PaintWindow(HDC dc) override;

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};
