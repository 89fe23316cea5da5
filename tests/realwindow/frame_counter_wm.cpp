// Plays the window manager for one program and checks what a compositing
// one reads from its frame counter (_NET_WM_SYNC_REQUEST_COUNTER's second):
// odd when the window asks to be mapped, since its picture is not there
// yet, and even only once the whole picture is in the window.
//
//   frame_counter_wm SMOKE_WINDOW
//
// Starts SMOKE_WINDOW (smoke_window.cpp) with a window of its pattern and
// ends it again. Prints "ok" and ends with 0, or a FAIL line and 1.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/sync.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "tests/realwindow/pattern.h"

namespace {

constexpr int kWidth = 160, kHeight = 100;

int Fail(const char* what, pid_t program) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    return 1;
}

std::optional<XSyncCounter> FrameCounter(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_SYNC_REQUEST_COUNTER", False);
    std::optional<XSyncCounter> counter;
    if (XGetWindowProperty(display, window, property, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 2)
        counter = static_cast<XSyncCounter>(reinterpret_cast<const long*>(data)[1]);
    if (data) XFree(data);
    return counter;
}

std::int64_t Value(Display* display, XSyncCounter counter) {
    XSyncValue value;
    if (!XSyncQueryCounter(display, counter, &value)) return -1;
    return static_cast<std::int64_t>(XSyncValueHigh32(value)) << 32 | XSyncValueLow32(value);
}

bool HoldsPattern(Display* display, Window window) {
    XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) return false;
    bool same = true;
    for (int y = 0; y < kHeight && same; ++y)
        for (int x = 0; x < kWidth && same; ++x)
            same = (XGetPixel(image, x, y) & 0xFFFFFF) == PatternPixel(x, y, kWidth, kHeight);
    XDestroyImage(image);
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SMOKE_WINDOW\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!display || !XSyncQueryExtension(display, &eventBase, &errorBase) ||
        !XSyncInitialize(display, &major, &minor)) {
        std::fprintf(stderr, "FAIL: no X display with the SYNC extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);

    const pid_t program = fork();
    if (program == 0) {
        const std::string size[] = {std::to_string(kWidth), std::to_string(kHeight)};
        execl(argv[1], argv[1], "Bildzähler", size[0].c_str(), size[1].c_str(), "10", "10", nullptr);
        _exit(127);
    }

    // Its window asks to be mapped: SDL waits for the map meanwhile, so
    // nothing can have been drawn yet.
    Window window = None;
    const auto shownBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (XEvent event; window == None;) {
        if (!XPending(display)) {
            if (std::chrono::steady_clock::now() > shownBy || waitpid(program, nullptr, WNOHANG) != 0)
                return Fail("the program asked for no window to be mapped", program);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XNextEvent(display, &event);
        if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = event.xconfigurerequest;
            XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            XConfigureWindow(display, r.window, static_cast<unsigned>(r.value_mask), &changes);
        } else if (event.type == MapRequest) {
            window = event.xmaprequest.window;
        }
    }
    const std::optional<XSyncCounter> counter = FrameCounter(display, window);
    if (!counter) return Fail("the window names no frame counter", program);
    if (Value(display, *counter) % 2 != 1) return Fail("the frame counter is even when the window asks to be mapped", program);
    XMapWindow(display, window);
    XSync(display, False);

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Value(display, *counter) % 2 != 0) {
        if (std::chrono::steady_clock::now() > until) return Fail("the frame counter stays odd after the map", program);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!HoldsPattern(display, window)) return Fail("the frame counter is even before the picture is in the window", program);

    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    std::puts("ok");
    return 0;
}
