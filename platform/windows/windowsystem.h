#pragma once
// Internal to platform/windows: the state the window functions share.
// Everything here belongs to the GUI thread except the posted queue and
// the quit flag, which PostMessage may touch from any thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/sysutils.h"
#include "platform/windows/backend.h"
#include "platform/windows/cursor.h"

namespace windowsystem {

struct Window {
    HWND handle = nullptr;
    HWND parent = nullptr;
    std::vector<HWND> children;   // bottom to top
    WindowProcedure* procedure = nullptr;
    RECT rect;                    // client area: screen (top-level) or parent client coordinates
    bool visible = false;
    bool enabled = true;
    bool iconic = false;
    HWND owner = nullptr;         // top-level only
    Region update;                // client coordinates
    bool erase = false;           // the update region is erased before it is painted
    std::vector<std::unique_ptr<DeviceContext>> dcs;
    // Top-level only
    PixelSurface store;
    Region damage;                // store coordinates, not yet presented
};

// Cursors by module, then by name without regard to letter case.
struct CursorNameLess {
    bool operator()(const std::pair<HINSTANCE, std::string>& a, const std::pair<HINSTANCE, std::string>& b) const {
        if (a.first != b.first) return std::less<HINSTANCE>()(a.first, b.first);
        return System::CompareText(a.second, b.second) < 0;
    }
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    TIMERPROC proc;
    std::uint64_t due;
};

struct State final : EventSink {
    explicit State(std::unique_ptr<Backend> backend);
    ~State();

    std::unique_ptr<Backend> backend;
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 1;
    std::deque<BackendEvent> input;   // in arrival order, also for windows that are gone

    HWND active = nullptr;
    HWND lastActive = nullptr;
    bool programActive = false;    // one of our windows has the desktop's focus
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND pointerTop = nullptr;     // top-level window the pointer was last seen in
    POINT pointer;                 // screen coordinates
    HCURSOR cursor = nullptr;
    HWND cursorShownIn = nullptr;
    HCURSOR shownCursor = nullptr;
    bool keys[256] = {};           // as the input taken from the queue so far left them
    // The top-level window each held key was pressed in: its repeats,
    // release and text (which follows the last press) belong there.
    HWND keyPressedIn[256] = {};
    int lastPressed = 0;
    DWORD messageTime = 0;
    int dispatching = 0;           // messages taken from the queue whose handlers run

    std::vector<std::unique_ptr<CursorImage>> cursors;
    std::map<std::pair<HINSTANCE, std::string>, HCURSOR, CursorNameLess> loadedCursors;

    std::mutex postedMutex;        // guards posted and quit
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;

    void OnBackendEvent(const BackendEvent& event) override;
};

// Throws System::EOSError when there is no window system.
State& SharedState();
// Null when there is no window system, for calls that must not throw then.
State* CurrentState();
Window* Find(HWND hwnd);
// Held while the current window system is made, destroyed or posted to.
std::unique_lock<std::mutex> LockCurrent();
Window* TopLevelOf(Window* w);
// Client origin of w in its top-level window's client (store) coordinates.
POINT StoreOrigin(const Window* w);
// The part of w's client area that shows, in store coordinates, without its visible children.
Region VisibleArea(const Window* w);
// erase: the background is erased before the paint, as for whatever the
// system itself invalidates.
void InvalidateWindow(Window* w, const RECT& clientRect, bool erase = true);
void PresentDamage();
// The first shown window with something to paint, parents before children.
HWND FindPaintWindow(HWND filter);
void DestroyTimersOf(HWND hwnd);
// Turns the oldest backend input into a message (dropping what no window
// may get); false when no input matches the filter.
bool TakeInput(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
bool MatchesFilter(HWND hwnd, UINT message, HWND filter, UINT filterMin, UINT filterMax);

}  // namespace windowsystem
