#pragma once
#include <memory>

#include "platform/backends/sdl/display_server.h"

// SDL on an X server: the window manager told what SDL does not tell it,
// pictures in shared memory, the desktop's scale applied by us.
std::unique_ptr<DisplayServer> MakeX11DisplayServer();
