#pragma once
#include "platform/controls/customcontrol.h"

// An etched frame around its children, with the caption, if any, on its top line.
class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(Classes::TComponent* AOwner);

    static const Classes::TClassInfo& ClassInfo();

    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Panel; }

protected:
    void Paint() override;
};
