#pragma once
// Compatibility: a device context is a view of a pixel surface: where the
// drawing origin lies on it, which of its pixels may change and where the
// ones that do change are noted. Drawing goes through the graphics layer;
// the window system only hands these out.
#include "region.h"
#include "surface.h"

struct DeviceContext {
    PixelSurface* surface = nullptr;
    POINT origin;   // surface position of the owner's (0, 0)
    Region clip;    // in surface coordinates
    // What is written through the context is added here (surface coordinates): a
    // window's pixels still to be presented. Null: nobody needs to know (a bitmap).
    Region* damage = nullptr;
};
using HDC = DeviceContext*;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    RECT rcPaint;   // bounds of the area to paint, in client coordinates
    BOOL fErase = FALSE;   // the background still needs erasing: WM_ERASEBKGND left it
};
