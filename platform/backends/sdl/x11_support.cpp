#include "platform/backends/sdl/x11_support.h"

#include <SDL.h>

#ifdef FLITZ_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstring>
#include <vector>
#endif

#ifdef FLITZ_HAVE_X11
namespace {

XErrorHandler previousHandler = nullptr;
// X_SendEvent and X_TranslateCoords; X11/Xproto.h would bring a BOOL of its own.
constexpr unsigned char kRequestSendEvent = 25;
constexpr unsigned char kRequestTranslateCoords = 40;

// SDL 2.26 wakes its waiting loop with an event sent to one of our windows
// over a second connection, and asks where a window lies when it handles
// its events; when that window was destroyed just before, the server
// answers BadWindow and Xlib's default handler would exit. Nothing is lost
// by ignoring it: the window is gone, and so is what was asked of it.
int FilterErrors(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow &&
        (error->request_code == kRequestSendEvent || error->request_code == kRequestTranslateCoords))
        return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

// The Motif window manager hints, as every current window manager reads them.
constexpr unsigned long kHintFunctions = 1, kHintDecorations = 2;
constexpr unsigned long kFuncMove = 4, kFuncMinimize = 8, kFuncClose = 32;
constexpr unsigned long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32;

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window X11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

void SetAtoms(const X11Window& x, const char* property, const std::vector<const char*>& names) {
    std::vector<Atom> atoms;
    for (const char* name : names) atoms.push_back(XInternAtom(x.display, name, False));
    XChangeProperty(x.display, x.window, XInternAtom(x.display, property, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

}  // namespace
#endif

void InstallX11ErrorFilter() {
#ifdef FLITZ_HAVE_X11
    static bool installed = false;   // a second backend must not chain to the filter itself
    if (installed) return;
    installed = true;
    previousHandler = XSetErrorHandler(FilterErrors);
#endif
}

void ApplyX11FrameHints([[maybe_unused]] SDL_Window* window, [[maybe_unused]] FrameStyle frame,
                        [[maybe_unused]] const FrameButtons& buttons) {
#ifdef FLITZ_HAVE_X11
    const X11Window x = X11Of(window);
    if (!x.display) return;

    unsigned long functions = kFuncMove;
    unsigned long decorations = kDecorBorder | kDecorTitle;
    // As on Windows: without the system menu there are no caption buttons at
    // all, and a dialog frame never has a minimise box.
    if (buttons.systemMenu) {
        functions |= kFuncClose;
        decorations |= kDecorMenu;
        if (frame != FrameStyle::Dialog && buttons.minimize) {
            functions |= kFuncMinimize;
            decorations |= kDecorMinimize;
        }
    }
    long hints[5] = {static_cast<long>(kHintFunctions | kHintDecorations), static_cast<long>(functions),
                     static_cast<long>(decorations), 0, 0};
    Atom property = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x.display, x.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    // For window managers that decorate and stack by the type and ignore
    // the Motif hints.
    SetAtoms(x, "_NET_WM_WINDOW_TYPE",
             {frame == FrameStyle::Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL"});
    XFlush(x.display);
#endif
}

void ApplyX11Owner([[maybe_unused]] SDL_Window* window, [[maybe_unused]] bool owned, [[maybe_unused]] bool modal) {
#ifdef FLITZ_HAVE_X11
    const X11Window x = X11Of(window);
    if (!x.display) return;
    // SDL can set the owner but not take it away.
    if (!owned) XDeleteProperty(x.display, x.window, XA_WM_TRANSIENT_FOR);
    std::vector<const char*> state;
    if (owned) state.push_back("_NET_WM_STATE_SKIP_TASKBAR");
    if (modal) state.push_back("_NET_WM_STATE_MODAL");
    // Read when the window is mapped; a hidden window's state is ours to write.
    SetAtoms(x, "_NET_WM_STATE", state);
    XFlush(x.display);
#endif
}

std::string X11Resource([[maybe_unused]] SDL_Window* window, [[maybe_unused]] const char* name,
                        [[maybe_unused]] const char* className) {
#ifdef FLITZ_HAVE_X11
    const X11Window x = X11Of(window);
    if (!x.display) return {};
    const char* resources = XResourceManagerString(x.display);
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
