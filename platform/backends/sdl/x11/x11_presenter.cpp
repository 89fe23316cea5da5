#include "platform/backends/sdl/x11/x11_presenter.h"

#include <SDL.h>

X11Presenter::X11Presenter(SDL_Window* window) : Presenter(window), FFrameCounter(X11FrameCounter::For(window)) {}

void X11Presenter::BeforeMap() {
    if (FFrameCounter) FFrameCounter->Begin();
}

// Our own shared memory, or SDL's window surface where the server shares
// none with us.
SDL_Surface* X11Presenter::Target() {
    if (!FPictureAsked) {
        FPictureAsked = true;
        FPicture = X11Picture::For(FWindow);
    }
    if (FPicture) {
        int width = 0, height = 0;
        SDL_GetWindowSizeInPixels(FWindow, &width, &height);
        if (SDL_Surface* target = FPicture->Target(width, height)) return target;
        FPicture.reset();
    }
    return Presenter::Target();
}

void X11Presenter::Send(const std::vector<SDL_Rect>& rects) {
    if (FPicture)
        FPicture->Send(rects);
    else
        Presenter::Send(rects);
}

void X11Presenter::Sent() {
    if (FFrameCounter) FFrameCounter->End();
}
