#pragma once
#include "color.h"

enum TBrushStyle { bsSolid, bsClear };

// Read by the canvas at each drawing call.
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};
