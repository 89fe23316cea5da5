#pragma once
// The seam to whatever shows the windows: small and framebuffer-sized.
// The window system owns every window's state and backing store; the
// backend only mirrors top-level windows and reports input.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cursor.h"
#include "surface.h"
#include "window.h"

struct BackendEvent {
    enum class Kind {
        MouseMove, MouseDown, MouseUp, Key, Text,
        Close,        // the window manager asks the window to close
        Exposed,      // the native window lost its pixels (exposed, restored)
        FocusGained, FocusLost,
        Minimized, Restored,
        Moved,        // x, y: new client origin on the screen
        FrameChanged, // the desktop's frame around the window is not what FrameExtents said
    };
    Kind kind = Kind::MouseMove;
    HWND window = nullptr;      // a top-level window
    int x = 0, y = 0;           // client coordinates of that window
    int button = 0;             // 1 left, 2 right, 3 middle
    int virtualKey = 0;         // VK_ code for Key
    bool pressed = false;       // Key: down or up
    bool repeat = false;        // Key: the desktop repeating a key held down
    bool shift = false, control = false, alt = false;
    std::string text;           // Text: Windows-1252
};

class EventSink {
public:
    virtual void OnBackendEvent(const BackendEvent& event) = 0;

protected:
    ~EventSink() = default;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual void Attach(EventSink* sink) = 0;
    virtual void CreateNative(HWND window, const WindowParams& params) = 0;
    virtual void DestroyNative(HWND window) = 0;
    virtual void ShowNative(HWND window, int showCommand) = 0;
    virtual void MoveNative(HWND window, const RECT& clientOnScreen) = 0;
    virtual void SetTitle(HWND window, const std::string& utf8) = 0;
    virtual void SetIcon(HWND window, const PixelSurface* icon) = 0;
    virtual void SetCursor(HWND window, HCURSOR cursor) = 0;
    virtual void Raise(HWND window) = 0;
    // Whose window this is (null: nobody's) and whether it is modal to it;
    // told while the window is hidden, for the next time it is shown.
    virtual void SetOwner(HWND window, HWND owner, bool modal) = 0;
    // Shows what changed in the backing store: called once a frame per window.
    virtual void Present(HWND window, const PixelSurface& store, const Region& damage) = 0;
    // Delivers pending events to the sink. With a deadline, blocks until an
    // event, a Wake() or the deadline (in the backend's clock); without,
    // returns at once.
    // kWaitForever waits with no deadline.
    virtual void Pump(std::optional<std::uint64_t> waitUntilMs) = 0;
    virtual void Wake() = 0;                     // any thread
    virtual std::uint64_t NowMs() = 0;           // monotonic
    virtual SIZE ScreenSize() = 0;
    // The frame the desktop puts around a top-level window: its thickness
    // on each side. For a window not shown yet, what it will be as far as
    // the desktop can tell; none where the backend cannot know.
    virtual RECT FrameExtents(HWND) { return {}; }
};

inline constexpr std::uint64_t kWaitForever = UINT64_MAX;

// The current window system's backend (windowsystemobject.h makes one).
// Throws System::EOSError when there is no window system.
Backend& CurrentBackend();
