// Provokes one X error on a connection of its own while the SDL backend is
// alive, or after it was torn down:
//
//   x11_error_probe send-event|translate-coords|map-window [after-teardown]
//
// Prints "survived" and ends with 0 when the error was ignored; Xlib's
// default handler ends the program with 1 otherwise.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

#include "platform/backends/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s send-event|translate-coords|map-window [after-teardown]\n", argv[0]);
        return 2;
    }
    // Opened first: with no client left the server would reset meanwhile.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 3;
    auto backend = CreateSdlBackend("x11_error_probe");
    if (argc == 3) backend.reset();

    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    if (std::strcmp(argv[1], "send-event") == 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.format = 8;
        XSendEvent(display, gone, False, NoEventMask, &event);
    } else if (std::strcmp(argv[1], "translate-coords") == 0) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, gone, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    } else {
        XMapWindow(display, gone);
    }
    XSync(display, False);
    std::puts("survived");
    XCloseDisplay(display);
    return 0;
}
