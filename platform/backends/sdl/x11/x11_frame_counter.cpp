#include "platform/backends/sdl/x11/x11_frame_counter.h"

#include <cstdint>

#include "platform/backends/sdl/x11/x11_window.h"

// After Xlib (x11_window.h): these headers use its types.
#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/sync.h>

namespace {

// Once a connection: the extension's set-up asks the server and waits. Noted
// in the connection's own context table, which goes with the connection: a
// later one, even at the same address, is set up anew.
bool SyncReady(Display* display) {
    static const XContext ready = XUniqueContext();
    const Window root = DefaultRootWindow(display);
    XPointer noted = nullptr;
    if (XFindContext(display, root, ready, &noted) == 0) return true;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(display, &eventBase, &errorBase) || !XSyncInitialize(display, &major, &minor))
        return false;
    XSaveContext(display, root, ready, nullptr);
    return true;
}

}  // namespace

struct X11FrameCounter::Counters {
    Display* display;
    // The protocol's first counter answers sync requests; we offer none
    // (WM_PROTOCOLS does not name _NET_WM_SYNC_REQUEST), so it stays 0.
    XSyncCounter basic;
    XSyncCounter frame;
    std::int64_t value = 0;

    explicit Counters(Display* d) : display(d), basic(Create(d)), frame(Create(d)) {}
    ~Counters() {
        XSyncDestroyCounter(display, frame);
        XSyncDestroyCounter(display, basic);
        XFlush(display);
    }
    Counters(const Counters&) = delete;
    Counters& operator=(const Counters&) = delete;

    static XSyncCounter Create(Display* d) {
        XSyncValue zero;
        XSyncIntToValue(&zero, 0);
        return XSyncCreateCounter(d, zero);
    }
    void Step() {
        ++value;
        XSyncValue next;
        XSyncIntsToValue(&next, static_cast<unsigned>(value & 0xFFFFFFFF), static_cast<int>(value >> 32));
        XSyncSetCounter(display, frame, next);
        XFlush(display);
    }
};

std::unique_ptr<X11FrameCounter> X11FrameCounter::For(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x.display || !SyncReady(x.display)) return nullptr;
    auto counters = std::make_unique<Counters>(x.display);
    const long ids[2] = {static_cast<long>(counters->basic), static_cast<long>(counters->frame)};   // Xlib's 32-bit items
    XChangeProperty(x.display, x.window, XInternAtom(x.display, "_NET_WM_SYNC_REQUEST_COUNTER", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(ids), 2);
    return std::unique_ptr<X11FrameCounter>(new X11FrameCounter(std::move(counters)));
}

void X11FrameCounter::Begin() {
    if (FCounters->value % 2 == 0) FCounters->Step();
}

// After the picture's requests on the same connection: the server sees the
// counter change once it has taken the picture.
void X11FrameCounter::End() {
    if (FCounters->value % 2 != 0) FCounters->Step();
}

X11FrameCounter::X11FrameCounter(std::unique_ptr<Counters> counters) : FCounters(std::move(counters)) {}

X11FrameCounter::~X11FrameCounter() = default;
