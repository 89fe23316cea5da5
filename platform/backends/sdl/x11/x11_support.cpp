#include "platform/backends/sdl/x11/x11_support.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/backends/sdl/x11/x11_window.h"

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

void SetAtoms(const X11Window& x, const char* property, const std::vector<const char*>& names) {
    std::vector<Atom> atoms;
    for (const char* name : names) atoms.push_back(XInternAtom(x.display, name, False));
    XChangeProperty(x.display, x.window, XInternAtom(x.display, property, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

void SetText(const X11Window& x, const char* property, const std::string& text) {
    XChangeProperty(x.display, x.window, XInternAtom(x.display, property, False),
                    XInternAtom(x.display, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// The four numbers of a CARDINAL[4] property, or none.
std::optional<RECT> ReadExtents(const X11Window& x, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, x.window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success)
        return std::nullopt;
    std::optional<RECT> extents;
    if (data && type == XA_CARDINAL && format == 32 && count == 4) {
        const auto* v = reinterpret_cast<const long*>(data);   // Xlib hands 32-bit items over as long
        extents = RECT{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3])};
    }
    if (data) XFree(data);
    return extents;
}

// Whether a window's ATOM[] property holds that atom.
bool ListsAtom(Display* display, Window window, const char* property, Atom what) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False, XA_ATOM, &type,
                           &format, &count, &after, &data) != Success)
        return false;
    bool found = false;
    if (data && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == what;
    }
    if (data) XFree(data);
    return found;
}

bool WindowManagerSupports(const X11Window& x, Atom what) {
    return ListsAtom(x.display, DefaultRootWindow(x.display), "_NET_SUPPORTED", what);
}

bool Unmapped(const X11Window& x) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x.display, x.window, &attributes) && attributes.map_state == IsUnmapped;
}

// Window managers answer within a few milliseconds; one that does not is
// not waited for longer than this.
constexpr auto kFrameAnswerWait = std::chrono::milliseconds(250);

}  // namespace

void InstallX11ErrorFilter() {
    static bool installed = false;   // a second backend must not chain to the filter itself
    if (installed) return;
    installed = true;
    previousHandler = XSetErrorHandler(FilterErrors);
}

void ApplyX11FrameHints(SDL_Window* window, FrameStyle frame, const FrameButtons& buttons, const std::string& iconName) {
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
    // A taskbar entry reads the program's name, not the caption of whichever
    // window is up; typed as SDL types the caption.
    SetText(x, "_NET_WM_ICON_NAME", iconName);
    SetText(x, "WM_ICON_NAME", iconName);
    XFlush(x.display);
}

std::optional<RECT> X11FrameExtents(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x.display) return std::nullopt;
    const Atom property = XInternAtom(x.display, "_NET_FRAME_EXTENTS", False);
    if (auto known = ReadExtents(x, property)) return known;
    const Atom request = XInternAtom(x.display, "_NET_REQUEST_FRAME_EXTENTS", False);
    if (!Unmapped(x) || !WindowManagerSupports(x, request))
        return std::nullopt;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    // Woken by whatever the server sends; the events stay queued for SDL.
    const auto until = std::chrono::steady_clock::now() + kFrameAnswerWait;
    XFlush(x.display);
    for (;;) {
        const int queued = XEventsQueued(x.display, QueuedAlready);
        if (auto answered = ReadExtents(x, property)) return answered;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (XEventsQueued(x.display, QueuedAlready) != queued) continue;
        pollfd connection{ConnectionNumber(x.display), POLLIN, 0};
        if (poll(&connection, 1, static_cast<int>(left.count())) <= 0) break;
        XEventsQueued(x.display, QueuedAfterReading);
    }
    return std::nullopt;
}

void PlaceX11Frame(SDL_Window* window, POINT clientOrigin, const RECT& frame) {
    const X11Window x = X11Of(window);
    if (!x.display) return;
    XMoveWindow(x.display, x.window, clientOrigin.x - frame.left, clientOrigin.y - frame.top);
    XFlush(x.display);
}

void ApplyX11Owner(SDL_Window* window, SDL_Window* owner, bool modal) {
    const X11Window x = X11Of(window);
    if (!x.display) return;
    // Written here: SDL builds differ in when they write it, and none takes it away.
    const X11Window ownerX = owner ? X11Of(owner) : X11Window{};
    if (ownerX.window)
        XSetTransientForHint(x.display, x.window, ownerX.window);
    else
        XDeleteProperty(x.display, x.window, XA_WM_TRANSIENT_FOR);
    std::vector<const char*> state;
    if (owner) state.push_back("_NET_WM_STATE_SKIP_TASKBAR");
    if (modal) state.push_back("_NET_WM_STATE_MODAL");
    // Read when the window is mapped; a hidden window's state is ours to write.
    SetAtoms(x, "_NET_WM_STATE", state);
    XFlush(x.display);
}

std::string X11Resource(SDL_Window* window, const char* name, const char* className) {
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
}

bool X11FullScreen(SDL_Window* window) {
    const X11Window x = X11Of(window);
    return x.display &&
           ListsAtom(x.display, x.window, "_NET_WM_STATE", XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
}

namespace {

// WM_NORMAL_HINTS as stored: flags, then four unused, least and largest size, and the rest.
// (Xutil.h would bring a Region of its own.)
constexpr int kSizeHintsItems = 18;
constexpr long kHintMinSize = 1 << 4, kHintMaxSize = 1 << 5;

void SetSizeLimits(const X11Window& x, std::optional<SIZE> fixed) {
    long hints[kSizeHintsItems] = {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, x.window, XA_WM_NORMAL_HINTS, 0, kSizeHintsItems, False, XA_WM_SIZE_HINTS,
                           &type, &format, &count, &after, &data) == Success &&
        data && type == XA_WM_SIZE_HINTS && format == 32)
        std::memcpy(hints, data, std::min<unsigned long>(count, kSizeHintsItems) * sizeof(long));
    if (data) XFree(data);
    hints[0] &= ~(kHintMinSize | kHintMaxSize);
    if (fixed) {
        hints[0] |= kHintMinSize | kHintMaxSize;
        hints[5] = hints[7] = fixed->cx;
        hints[6] = hints[8] = fixed->cy;
    }
    XChangeProperty(x.display, x.window, XA_WM_NORMAL_HINTS, XA_WM_SIZE_HINTS, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), kSizeHintsItems);
}

}  // namespace

bool RequestX11FullScreen(SDL_Window* window, bool on) {
    const X11Window x = X11Of(window);
    if (!x.display) return false;
    const Atom state = XInternAtom(x.display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False);
    if (!WindowManagerSupports(x, fullScreen)) return false;
    if (on) SetSizeLimits(x, std::nullopt);
    if (!Unmapped(x)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = x.window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = on ? 1 : 0;   // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
        event.xclient.data.l[1] = static_cast<long>(fullScreen);
        event.xclient.data.l[3] = 1;            // asked by a program, not a pager
        XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else if (on) {
        // Read by the window manager as it maps the window.
        XChangeProperty(x.display, x.window, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&fullScreen), 1);
    }
    XFlush(x.display);
    return true;
}

void ReleaseX11Size(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x.display) return;
    SetSizeLimits(x, std::nullopt);
    XFlush(x.display);
}

void RestoreX11Window(SDL_Window* window, SIZE size, POINT clientOrigin, const RECT& frame) {
    const X11Window x = X11Of(window);
    if (!x.display) return;
    SetSizeLimits(x, size);
    XMoveResizeWindow(x.display, x.window, clientOrigin.x - frame.left, clientOrigin.y - frame.top,
                      static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
    XFlush(x.display);
}

bool X11PropertyChanged(const SDL_SysWMmsg& message, SDL_Window* window, const char* property) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type != PropertyNotify) return false;
    const X11Window x = X11Of(window);
    return x.display && event.xproperty.window == x.window &&
           event.xproperty.atom == XInternAtom(x.display, property, False);
}
