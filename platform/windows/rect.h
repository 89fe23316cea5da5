#pragma once
#include "wintypes.h"

BOOL IsRectEmpty(const RECT& r);
// Empty result when the two do not overlap; returns whether they do.
BOOL IntersectRect(RECT* out, const RECT& a, const RECT& b);
// Smallest rectangle holding both; an empty rectangle adds nothing.
BOOL UnionRect(RECT* out, const RECT& a, const RECT& b);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL PtInRect(const RECT& r, POINT p);
