#pragma once
// A button that a form presses for Enter (default) or Escape (cancel).
class IDialogButton {
public:
    virtual bool IsDefault() const = 0;
    virtual bool IsCancel() const = 0;
    // As a click: OnClick, then the button's modal result to its form.
    virtual void Press() = 0;

protected:
    ~IDialogButton() = default;
};
