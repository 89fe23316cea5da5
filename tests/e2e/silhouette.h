#pragma once
// Where a release hits the live hamster: a point of its silhouette near the
// middle, relative to the hamster's corner; none when the mask has none.
#include <optional>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color.h"
#include "platform/windows/resources.h"

inline std::optional<POINT> OnSilhouette() {
    TBitmap mask;
    mask.LoadFromResourceName(HInstance, "HamsterInv");
    for (int r = 0; r < 38; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (mask.Canvas()->Pixels(50 + dx, 38 + dy) == clBlack) return POINT{50 + dx, 38 + dy};
    return std::nullopt;
}
