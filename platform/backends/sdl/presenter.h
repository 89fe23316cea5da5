#pragma once
// How one window's pictures reach the screen: through SDL's window surface,
// unless its display server has a way of its own.
#include <vector>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

class Presenter {
public:
    explicit Presenter(SDL_Window* window) : FWindow(window) {}
    virtual ~Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Before the window is mapped: its picture is on the way.
    virtual void BeforeMap() {}
    // The window's pixels to write the picture into; null where there are none.
    virtual SDL_Surface* Target();
    // Those rectangles of the target to the window.
    virtual void Send(const std::vector<SDL_Rect>& rects);
    // Once the picture has been sent, or could not be.
    virtual void Sent() {}

protected:
    SDL_Window* const FWindow;
};
