#pragma once
// Two-colour cursors as Windows draws them: where the AND mask is 1 the
// screen shows through (XOR 0) or is inverted (XOR 1); where it is 0 the
// XOR bit gives black (0) or white (1).
#include <vector>

#include "wintypes.h"

struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<unsigned char> andMask;   // one byte per pixel, rows top to bottom
    std::vector<unsigned char> xorMask;
};

// An IDC_ name with a null module gives a standard cursor.
inline const char* const IDC_ARROW = "#32512";
inline const char* const IDC_IBEAM = "#32513";
// Loads a cursor resource (a .cur file image) of the module; null when
// there is none or it cannot be decoded. Cursors live as long as the window
// system; without one these throw System::EOSError.
HCURSOR LoadCursor(HINSTANCE module, const char* name);
// Decodes a .cur image; null when damaged.
HCURSOR CreateCursorFromFile(const unsigned char* data, std::size_t size);
