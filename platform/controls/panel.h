#pragma once
#include "platform/controls/customcontrol.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

// Two bevels, outer and inner, and the caption centred inside; children cover it.
class TPanel : public TCustomControl {
public:
    explicit TPanel(Classes::TComponent* AOwner);

    static const Classes::TClassInfo& ClassInfo();

    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Panel; }

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);

protected:
    void Paint() override;

private:
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
};
