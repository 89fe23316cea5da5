#pragma once
// The X resources (RESOURCE_MANAGER) of the display a window lives on, as
// they were when SDL connected. Empty where SDL does not run on X11 or the
// resource is not set.
#include <string>

struct SDL_Window;

std::string X11Resource(SDL_Window* window, const char* name, const char* className);
