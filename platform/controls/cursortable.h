#pragma once
// The program's cursors by number, as Screen->Cursors shows them:
// Screen->Cursors[5] = LoadCursor(HInstance, "Cross") replaces number 5.
// Compatibility: the window system has only the arrow and the I-beam, so
// crNone and crCross show the arrow until a program's cursor takes them.
#include <map>

#include "platform/controls/controltypes.h"
#include "platform/windows/wintypes.h"

class TCursorTable {
public:
    // A number never assigned, or assigned null, shows the arrow.
    HCURSOR operator[](TCursor cursor) const;
    HCURSOR& operator[](TCursor cursor) { return FCursors[cursor]; }

private:
    std::map<TCursor, HCURSOR> FCursors;
};

// The current window system's; throws System::EOSError without one.
TCursorTable& ScreenCursors();
