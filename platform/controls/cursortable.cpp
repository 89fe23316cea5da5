#include "platform/controls/cursortable.h"

#include "platform/windows/cursor.h"

HCURSOR TCursorTable::operator[](TCursor cursor) const {
    const auto it = FCursors.find(cursor);
    if (it != FCursors.end() && it->second) return it->second;
    return LoadCursor(nullptr, cursor == crIBeam ? IDC_IBEAM : IDC_ARROW);
}

TCursorTable& ScreenCursors() {
    static TCursorTable table;
    return table;
}
