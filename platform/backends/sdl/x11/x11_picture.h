#pragma once
// An X11 window's pixels in memory shared with the server, sent without
// waiting for it: SDL's own update waits for a round trip every time. The
// server says when it has taken a picture; the next one is written only
// after that.
#include <memory>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_SysWMmsg;
struct SDL_Window;

class X11Picture {
public:
    // None where SDL does not run on X11, or the server cannot share memory
    // with us (a display over the network) or has pixels of another size.
    static std::unique_ptr<X11Picture> For(SDL_Window* window);
    ~X11Picture();
    X11Picture(const X11Picture&) = delete;
    X11Picture& operator=(const X11Picture&) = delete;

    // The window's pixels, width by height, once the server has taken what
    // was sent before; null where memory of that size cannot be shared.
    SDL_Surface* Target(int width, int height);
    // Those rectangles of the target to the window; returns at once.
    void Send(const std::vector<SDL_Rect>& rects);
    // The server's word that it took a picture, which SDL passes on as a
    // window-system event: nothing the program needs to hear of.
    static bool IsTakenNote(const SDL_SysWMmsg& message);

private:
    struct Shared;
    explicit X11Picture(std::unique_ptr<Shared> shared);
    std::unique_ptr<Shared> FShared;
};
