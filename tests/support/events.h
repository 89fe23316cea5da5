#pragma once
// Input as a backend reports it, for tests that script it on the headless backend.
#include "platform/backends/headless/headless_backend.h"

inline BackendEvent Mouse(BackendEvent::Kind kind, HWND top, int x, int y, int button = 1) {
    BackendEvent e;
    e.kind = kind;
    e.window = top;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

inline BackendEvent KeyEventTo(HWND top, int virtualKey, bool pressed, bool shift = false, bool alt = false) {
    BackendEvent e;
    e.kind = BackendEvent::Kind::Key;
    e.window = top;
    e.virtualKey = virtualKey;
    e.pressed = pressed;
    e.shift = shift;
    e.alt = alt;
    return e;
}

// The window manager asking a top-level window to close.
inline BackendEvent CloseRequestEvent(HWND top) {
    BackendEvent e;
    e.kind = BackendEvent::Kind::Close;
    e.window = top;
    return e;
}

// Pressed and released at the current virtual time.
inline void PressKey(HeadlessBackend& backend, HWND top, int virtualKey) {
    backend.Schedule(backend.NowMs(), KeyEventTo(top, virtualKey, true));
    backend.Schedule(backend.NowMs(), KeyEventTo(top, virtualKey, false));
}
