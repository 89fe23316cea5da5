#pragma once
// libdbus, after the window types: it defines TRUE and FALSE as macros,
// which must not meet the window types' constants of those names first.
#include "platform/windows/wintypes.h"

#include <dbus/dbus.h>
