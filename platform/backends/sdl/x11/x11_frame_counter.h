#pragma once
// Tells a compositing window manager when a window's picture is whole, by
// the frame counter of the desktop's sync protocol (the second one named by
// _NET_WM_SYNC_REQUEST_COUNTER): odd while a frame is drawn, even once it
// is done. Mutter, taking up a new window under load, can otherwise miss the
// first picture and show the window black until it is drawn again; with an
// odd counter it waits for the picture. Only the picture after each map is
// marked: later ones reach the compositor as damage, as always.
#include <memory>

struct SDL_Window;

class X11FrameCounter {
public:
    // Before the window is first shown: window managers read the counter
    // when they take the window up. None where SDL does not run on X11 or
    // the server has no SYNC extension.
    static std::unique_ptr<X11FrameCounter> For(SDL_Window* window);
    ~X11FrameCounter();
    X11FrameCounter(const X11FrameCounter&) = delete;
    X11FrameCounter& operator=(const X11FrameCounter&) = delete;

    // Before the window is mapped: its picture is on the way.
    void Begin();
    // Once the picture has been sent, or could not be.
    void End();

private:
    struct Counters;
    explicit X11FrameCounter(std::unique_ptr<Counters> counters);
    std::unique_ptr<Counters> FCounters;
};
