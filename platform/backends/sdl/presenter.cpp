#include "platform/backends/sdl/presenter.h"

#include <SDL.h>

SDL_Surface* Presenter::Target() { return SDL_GetWindowSurface(FWindow); }

void Presenter::Send(const std::vector<SDL_Rect>& rects) {
    SDL_UpdateWindowSurfaceRects(FWindow, rects.data(), static_cast<int>(rects.size()));
}
