#pragma once
// What SDL 2 leaves undone for a Wayland compositor. All do nothing where
// SDL does not run on Wayland.

struct SDL_Window;

// A decoration the client draws itself (libdecor) waits for its window's
// next commit; a window that does not change would keep an old one, or
// none: commits the window so that the newest shows.
void CommitWaylandWindow(SDL_Window* window);
// Takes the window's picture off the screen and waits until the compositor
// has answered, before SDL hides it.
void UnmapWaylandWindow(SDL_Window* window);
// xdg_toplevel.set_parent, which SDL 2.32 and SDL 3 leave out for a window
// shown after its owner was set, and SDL 2 cannot send with no parent (a
// window kept for reuse: the compositor would keep it with the old one).
void SetWaylandParent(SDL_Window* window, SDL_Window* parent);
// Before SDL opens its display, on a connection of its own: whether the
// compositor answers a toplevel's wish for a frame with "draw it yourself"
// (KWin without a decoration theme). False where it draws frames, or
// leaves them to clients without being asked (weston, mutter), or where
// there is no Wayland display.
bool WaylandFramesOnlyByClients();
