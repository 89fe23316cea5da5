#pragma once
// The X connection and window behind an SDL window, for the files that talk
// to the X server themselves.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

// Empty where SDL does not run on X11.
inline X11Window X11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}
