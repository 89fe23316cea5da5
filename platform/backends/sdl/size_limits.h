#pragma once
struct SDL_Window;

// Tiling compositors float a window whose least and largest sizes agree, at
// that size. A Wayland window takes them only while it is shown, and a
// hidden one is a new window to the compositor when it comes back.
void FixSize(SDL_Window* window, int width, int height);
