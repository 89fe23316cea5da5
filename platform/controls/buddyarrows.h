#pragma once
// Arrows that step the number a buddy control shows (an up-down beside its
// edit): the buddy hands them its Up and Down keys and says when it goes.
#include "platform/controls/accessible.h"

class IBuddyArrows {
public:
    // Up or Down pressed in the buddy; true when the arrows used it.
    virtual bool BuddyKey(unsigned short key) = 0;
    // The buddy is being destroyed.
    virtual void BuddyGone() = 0;
    // Min, Max and Increment, and the number the buddy's text stands for.
    virtual TAccessibleRange Range() const = 0;
    // As stepping there would: kept in range, then shown by the buddy.
    virtual void MoveTo(int position) = 0;

protected:
    ~IBuddyArrows() = default;
};
