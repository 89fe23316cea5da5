#pragma once
// What SDL cannot tell an X11 window manager nor read from the X server,
// and X11 errors SDL provokes itself. All do nothing where SDL does not run
// on X11.
#include <optional>
#include <string>

#include "platform/windows/window.h"

struct SDL_Window;
struct SDL_SysWMmsg;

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
// While the window is hidden: its owner (transient-for; null for none); an
// owned window has no taskbar entry, a modal one says so.
void ApplyX11Owner(SDL_Window* window, SDL_Window* owner, bool modal);
// The X resources (RESOURCE_MANAGER) of the display a window lives on, as
// they were when SDL connected; empty where the resource is not set.
std::string X11Resource(SDL_Window* window, const char* name, const char* className);
// Full screen as the window manager has it (_NET_WM_STATE_FULLSCREEN).
bool X11FullScreen(SDL_Window* window);
// Asks the window manager for full screen or for the window back; a hidden
// window is shown so. Full screen first lets go of the size limits: window
// managers keep a window within them even there. False where the window
// manager offers no full screen.
bool RequestX11FullScreen(SDL_Window* window, bool on);
// While full screen: the window manager may give the window any size.
void ReleaseX11Size(SDL_Window* window);
// Out of full screen: the window fixed at its size again, and put back with
// the client at clientOrigin, for window managers that give back another
// place or size (icewm, for a window shown full screen).
void RestoreX11Window(SDL_Window* window, SIZE size, POINT clientOrigin, const RECT& frame);
// Whether an X event SDL passed on says that window's property of that name changed.
bool X11PropertyChanged(const SDL_SysWMmsg& message, SDL_Window* window, const char* property);
