#pragma once
// What a screen reader learns of a window or control: its accessible face.
// Each control answers for itself; a bridge to the desktop's accessibility
// service reads the faces and hears of every change through one observer.
#include <optional>

#include "platform/system/ansistring.h"
#include "platform/windows/wintypes.h"

// None: left out of the tree (its children, if any, with it).
enum class TAccessibleRole { None, Application, Frame, Dialog, Alert, Label, Entry, SpinButton, Slider, PushButton, Panel };

enum TAccessibleState : unsigned {
    asActive = 1u << 0,
    asEnabled = 1u << 1,      // enabled and sensitive
    asShowing = 1u << 2,      // visible here and in every parent
    asVisible = 1u << 3,
    asModal = 1u << 4,
    asFocusable = 1u << 5,
    asFocused = 1u << 6,
    asEditable = 1u << 7,
    asSingleLine = 1u << 8,
    asHorizontal = 1u << 9,
    asDefault = 1u << 10,
};

struct TAccessibleRange {
    double minimum = 0, maximum = 0, step = 1, current = 0;
};

class IAccessible {
public:
    virtual TAccessibleRole AccessibleRole() const = 0;
    // Never the same words twice: a control named by its label has no
    // name of its own.
    virtual System::AnsiString AccessibleName() const = 0;
    virtual System::AnsiString AccessibleDescription() const = 0;
    virtual unsigned AccessibleStates() const = 0;
    virtual IAccessible* AccessibleParent() const = 0;
    virtual int AccessibleChildCount() const = 0;
    virtual IAccessible* AccessibleChild(int index) const = 0;
    // Screen coordinates of the client area.
    virtual RECT AccessibleBounds() const = 0;
    // The text it shows, for reading by character and word; empty when none.
    virtual System::AnsiString AccessibleText() const = 0;
    // A number in a range (spin button, slider); none for the rest.
    virtual std::optional<TAccessibleRange> AccessibleValue() const = 0;
    // As the user would set it; kept in range.
    virtual void SetAccessibleValue(double value) = 0;
    // The control it names (a label's) and the label that names it.
    virtual IAccessible* AccessibleLabelFor() const = 0;
    virtual IAccessible* AccessibleLabelledBy() const = 0;
    // Its one action, "press", as a click; false when it has none.
    virtual bool HasAccessiblePress() const = 0;
    virtual void AccessiblePress() = 0;

protected:
    ~IAccessible() = default;
};

enum class TAccessibleChange {
    Name, Value, States,
    Focused,                  // it took the keyboard focus
    Activated, Deactivated,   // a top-level window
    Shown, Hidden,            // a top-level window
    Gone,                     // being destroyed: read nothing more of it
};

class IAccessibleObserver {
public:
    virtual void AccessibleChanged(IAccessible& object, TAccessibleChange change) = 0;

protected:
    ~IAccessibleObserver() = default;
};

// One observer per window system; null: none. Changes before there is a
// window system, or without an observer, go nowhere.
void SetAccessibleObserver(IAccessibleObserver* observer);
void NotifyAccessible(IAccessible& object, TAccessibleChange change);
