#include "platform/backends/sdl/x11_resources.h"

#include <SDL.h>

#ifdef FLITZ_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#endif

std::string X11Resource([[maybe_unused]] SDL_Window* window, [[maybe_unused]] const char* name,
                        [[maybe_unused]] const char* className) {
#ifdef FLITZ_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    const char* resources = XResourceManagerString(info.info.x11.display);
    if (!resources) return {};
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return {};
    std::string found;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, name, className, &type, &value) && value.addr)
        found.assign(value.addr, strnlen(value.addr, value.size));
    XrmDestroyDatabase(database);
    return found;
#else
    return {};
#endif
}
