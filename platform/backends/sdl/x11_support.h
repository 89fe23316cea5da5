#pragma once
// What SDL cannot tell an X11 window manager, and X11 errors SDL provokes
// itself. Both do nothing where SDL does not run on X11.
#include "platform/windows/window.h"

struct SDL_Window;

// Before SDL opens its display: SDL passes errors it does not handle to the
// handler it found installed, also while it closes the display.
void InstallX11ErrorFilter();
// Before the window is first shown: window managers read the hints on map.
// A dialog frame is typed a dialog.
void ApplyX11FrameHints(SDL_Window* window, FrameStyle frame, const FrameButtons& buttons);
// While the window is hidden: an owned window has no taskbar entry, a modal
// one says so. SDL gives the owner itself (transient-for).
void ApplyX11Owner(SDL_Window* window, bool owned, bool modal);
