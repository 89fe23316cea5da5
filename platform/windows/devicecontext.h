#pragma once
// Compatibility: a device context is a view of a pixel surface: where the
// drawing origin lies on it and which of its pixels may change. Drawing
// goes through the graphics layer; the window system only hands these out.
#include "region.h"
#include "surface.h"

struct DeviceContext {
    PixelSurface* surface = nullptr;
    POINT origin;   // surface position of the owner's (0, 0)
    Region clip;    // in surface coordinates
};
using HDC = DeviceContext*;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    RECT rcPaint;   // bounds of the area to paint, in client coordinates
};
