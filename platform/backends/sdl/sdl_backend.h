#pragma once
// Real windows through SDL: one native window per top-level window, the
// backing store copied to it in software, SDL's input as backend events.
#include <memory>
#include <string>

#include "platform/windows/backend.h"

// SDL's X11 set-up opens the input method, and Xlib's own reads the
// locale's whole Compose table, a character at a time: about a third of
// SDL's video start. Its sequences also make characters Windows-1252 lacks
// (^5 as ⁵); the X11 display server types dead keys as Windows does
// instead. Unless the user chose a table or an input method (XCOMPOSEFILE,
// XMODIFIERS), this gives Xlib an empty one. SDL's Wayland driver reads the
// same variable (libxkbcommon): dead keys type nothing there. It writes the
// environment, so a program calls it before it starts threads;
// CreateSdlBackend calls it too, and then, the variable being set, writes
// nothing.
void SkipComposeTable();

// Initialises SDL's video and events only (audio is initialised on its
// own, so a machine without sound still gets windows). applicationName is
// what the desktop and the sound server list the program as. Raises
// System::EOSError when no video driver can be opened or no window drawn.
// On X11 the windows show at the desktop's scale (scale.h), lowered until
// a client area of largestWindow fits the screen; everything the backend
// reports and is given stays in the program's own pixels.
std::unique_ptr<Backend> CreateSdlBackend(const std::string& applicationName, SIZE largestWindow = {});
