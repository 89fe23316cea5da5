#pragma once
// What SDL cannot tell an X11 window manager nor read from the X server,
// and X11 errors SDL provokes itself. All do nothing where SDL does not run
// on X11.
#include <optional>
#include <string>

#include "platform/windows/window.h"

struct SDL_Window;

// Before SDL opens its display: SDL passes errors it does not handle to the
// handler it found installed, also while it closes the display.
void InstallX11ErrorFilter();
// Before the window is first shown: window managers read the hints on map.
// A dialog frame is typed a dialog; iconName is what a taskbar shows.
void ApplyX11FrameHints(SDL_Window* window, FrameStyle frame, const FrameButtons& buttons, const std::string& iconName);
// The thickness of the frame the window manager puts around the window, on
// each side, in screen pixels. A window never shown yet asks the window
// manager and waits a moment for the answer. Empty when there is none.
std::optional<RECT> X11FrameExtents(SDL_Window* window);
// While the window is hidden: window managers put the frame's top-left
// where a window asks to be, so the client lands at clientOrigin.
void PlaceX11Frame(SDL_Window* window, POINT clientOrigin, const RECT& frame);
// While the window is hidden: an owned window has no taskbar entry, a modal
// one says so. SDL gives the owner itself (transient-for).
void ApplyX11Owner(SDL_Window* window, bool owned, bool modal);
// The X resources (RESOURCE_MANAGER) of the display a window lives on, as
// they were when SDL connected; empty where the resource is not set.
std::string X11Resource(SDL_Window* window, const char* name, const char* className);
