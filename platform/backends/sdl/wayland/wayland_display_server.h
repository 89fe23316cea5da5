#pragma once
#include <memory>

#include "platform/backends/sdl/display_server.h"

// SDL on a Wayland compositor: windows in the output's pixels, SDL's own
// full screen, commits SDL leaves undone, destroyed windows kept.
std::unique_ptr<DisplayServer> MakeWaylandDisplayServer();
// Before SDL opens its display: what SDL is told to do on Wayland.
void PrepareWayland();
