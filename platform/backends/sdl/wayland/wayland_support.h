#pragma once
// What SDL 2 leaves undone for a Wayland compositor. All do nothing where
// SDL does not run on Wayland.

struct SDL_Window;

// A decoration the client draws itself (libdecor) waits for its window's
// next commit; a window that does not change would keep an old one, or
// none: commits the window so that the newest shows.
void CommitWaylandWindow(SDL_Window* window);
// A window kept for reuse has no owner any more: the compositor would
// still keep it with the one it had.
void ForgetWaylandOwner(SDL_Window* window);
