#pragma once
// Compatibility: associating a buddy narrows it by the up-down's width and
// puts the up-down at its right edge, unless the two sit so already (as a
// form description saved after the designer laid them out has them).
// Thousands separators are never shown.
#include "platform/controls/buddyarrows.h"
#include "platform/controls/customcontrol.h"

enum TUDOrientation { udHorizontal, udVertical };

class TUpDown : public TCustomControl, public IBuddyArrows {
public:
    explicit TUpDown(Classes::TComponent* AOwner);
    ~TUpDown() override;

    static const Classes::TClassInfo& ClassInfo();

    // The buddy, usually a TEdit, whose text shows the position.
    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* value);
    short Min() const { return FMin; }
    void SetMin(short value);
    short Max() const { return FMax; }
    void SetMax(short value);
    // Reads the buddy's text first: a number counts, clamped into Min..Max;
    // anything else keeps the last position. The buddy then shows the result.
    short Position();
    void SetPosition(short value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    // Past one end the position goes on from the other.
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value) { FWrap = value; }
    // Up and Down in a TEdit buddy move the position.
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool value) { FArrowKeys = value; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation value);

    // One increment up (towards Max) or down, as the arrow buttons do.
    void Step(bool up);

    // From an edit buddy.
    bool BuddyKey(unsigned short key) override;
    void BuddyGone() override { FAssociate = nullptr; }
    TAccessibleRange Range() const override;
    void MoveTo(int position) override { SetPosition(Clamp(position)); }

protected:
    void Paint() override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(Classes::TComponent* component, Classes::TOperation operation) override;

private:
    void Attach();
    void Detach();
    void ShowPosition();
    short Clamp(int value) const;
    // Which arrow a client point is on: 1 up (or right), -1 down (or left), 0 none.
    int ArrowAt(int x, int y) const;
    void StopRepeat();

    TWinControl* FAssociate = nullptr;
    short FMin = 0;
    short FMax = 100;
    short FPosition = 0;
    int FIncrement = 1;
    bool FWrap = false;
    bool FArrowKeys = true;
    TUDOrientation FOrientation = udVertical;
    int FPressed = 0;      // the arrow held down
    bool FOverPressed = false;
    bool FRepeating = false;
};
