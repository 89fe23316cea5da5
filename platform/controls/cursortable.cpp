#include "platform/controls/cursortable.h"

#include "platform/windows/cursor.h"
#include "platform/windows/windowsystemobject.h"

HCURSOR TCursorTable::operator[](TCursor cursor) const {
    const auto it = FCursors.find(cursor);
    if (it != FCursors.end() && it->second) return it->second;
    return LoadCursor(nullptr, cursor == crIBeam ? IDC_IBEAM : IDC_ARROW);
}

TCursorTable& ScreenCursors() { return CurrentTable<TCursorTable>(); }
