/*
 * Forms the top of the accessible tree: the name and the children come from the application, and
 * the other queries give fixed, empty answers.
 */
#pragma once
// The application as a screen reader sees it: named by its title, with the
// shown forms as its children.
#include "platform/controls/accessible.h"

class TApplication;

class TApplicationFace final : public IAccessible {
public:
    // Keeps a reference, not a copy. TApplication holds the face as a member, so the two live
    // equally long, and the face must not be used while the application is still being
    // constructed.
    explicit TApplicationFace(const TApplication& application) : FApplication(application) {}

    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Application; }
    System::AnsiString AccessibleName() const override;
    System::AnsiString AccessibleDescription() const override { return {}; }
    unsigned AccessibleStates() const override { return 0; }
    // Null ends a walk up the tree.
    IAccessible* AccessibleParent() const override { return nullptr; }
    int AccessibleChildCount() const override;
    IAccessible* AccessibleChild(int index) const override;
    RECT AccessibleBounds() const override { return {}; }
    System::AnsiString AccessibleText() const override { return {}; }
    std::optional<TAccessibleRange> AccessibleValue() const override { return std::nullopt; }
    // Ignored, as AccessibleValue offers no range to set.
    void SetAccessibleValue(double) override {}
    IAccessible* AccessibleLabelFor() const override { return nullptr; }
    IAccessible* AccessibleLabelledBy() const override { return nullptr; }
    bool HasAccessiblePress() const override { return false; }
    void AccessiblePress() override {}

private:
    const TApplication& FApplication;
};
