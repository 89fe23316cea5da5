#include "platform/backends/sdl/size_limits.h"

#include <SDL.h>

#include <algorithm>

void FixSize(SDL_Window* window, int width, int height) {
    int maxWidth = 0, maxHeight = 0;
    SDL_GetWindowMaximumSize(window, &maxWidth, &maxHeight);
    // SDL refuses a least size above the largest, and the reverse.
    SDL_SetWindowMaximumSize(window, std::max(width, maxWidth), std::max(height, maxHeight));
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_SetWindowMaximumSize(window, width, height);
}
