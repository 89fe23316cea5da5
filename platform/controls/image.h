#pragma once
#include <memory>

#include "platform/controls/graphiccontrol.h"

class TPicture;

class TImage : public TGraphicControl {
public:
    explicit TImage(Classes::TComponent* AOwner);
    ~TImage() override;

    static const Classes::TClassInfo& ClassInfo();

    TPicture* Picture() { return FPicture.get(); }
    void SetPicture(const TPicture& value);
    // Scaled to the control with a smooth filter.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    // Unstretched pictures sit in the middle rather than at the top left.
    bool Center() const { return FCenter; }
    void SetCenter(bool value);

protected:
    void Paint() override;

private:
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
};
