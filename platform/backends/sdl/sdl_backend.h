#pragma once
// Real windows through SDL: one native window per top-level window, the
// backing store copied to it in software, SDL's input as backend events.
#include <memory>
#include <string>

#include "platform/windows/backend.h"

// Initialises SDL's video and events only (audio is initialised on its
// own, so a machine without sound still gets windows). applicationName is
// what the desktop and the sound server list the program as. Raises
// System::EOSError when no video driver can be opened.
std::unique_ptr<Backend> CreateSdlBackend(const std::string& applicationName);
