#pragma once
#include "color.h"

enum TPenStyle { psSolid, psDot, psClear };

// Read by the canvas at each drawing call.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};
