// Window handles, the tree and each window's place, visibility and state.
#include <algorithm>
#include <atomic>

#include "platform/system/ansistring.h"
#include "platform/system/exception.h"
#include "platform/windows/rect.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystem.h"
#include "platform/windows/windowsystemobject.h"

namespace {
// Guards the current window system against PostMessage from other threads
// while it is made or destroyed.
std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}
WindowSystem* TheCurrent = nullptr;

// Unique in the process, not only in one window system: whatever was meant
// for a window of an earlier one (a posted message, a notification from the
// music's thread) can never reach a window of a later one.
std::uintptr_t NewHandle() {
    static std::atomic<std::uintptr_t> next{1};
    return next.fetch_add(1);
}
}  // namespace

namespace windowsystem {

State::State(std::unique_ptr<Backend> b) : backend(std::move(b)) { backend->Attach(this); }

State::~State() {
    // Windows go without messages: their procedures may already be gone.
    for (const auto& [id, w] : windows)
        if (!w->parent) backend->DestroyNative(w->handle);
    windows.clear();
}

State* CurrentState() {
    return TheCurrent ? &TheCurrent->Internal() : nullptr;
}

State& SharedState() {
    if (!TheCurrent) throw System::EOSError("No window system has been made");
    return TheCurrent->Internal();
}

std::unique_lock<std::mutex> LockCurrent() {
    return std::unique_lock(CurrentMutex());
}

Window* Find(HWND hwnd) {
    State* s = CurrentState();
    if (!hwnd || !s) return nullptr;
    auto& windows = s->windows;
    const auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

Window* TopLevelOf(Window* w) {
    while (w && w->parent) w = Find(w->parent);
    return w;
}

POINT StoreOrigin(const Window* w) {
    POINT origin;
    while (w && w->parent) {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
        w = Find(w->parent);
    }
    return origin;
}

namespace {
RECT ClientInStore(const Window* w) {
    const POINT origin = StoreOrigin(w);
    return RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
                origin.y + (w->rect.bottom - w->rect.top)};
}
}  // namespace

Region VisibleArea(const Window* w) {
    // A top-level window's store keeps what is drawn while it is hidden; a
    // hidden child's area belongs to its parent.
    for (const Window* c = w; c->parent; c = Find(c->parent))
        if (!c->visible) return Region();
    RECT area = ClientInStore(w);
    for (const Window* up = Find(w->parent); up; up = Find(up->parent)) {
        const RECT upArea = ClientInStore(up);
        IntersectRect(&area, area, upArea);
    }
    Region visible(area);
    for (HWND child : w->children) {
        const Window* c = Find(child);
        if (c->visible) visible.Subtract(ClientInStore(c));
    }
    // Clip-siblings: the shown siblings above this window and above each of its ancestors cover it.
    for (const Window* below = w; below->parent; below = Find(below->parent)) {
        const Window* parent = Find(below->parent);
        const auto& siblings = parent->children;
        auto above = std::find(siblings.begin(), siblings.end(), below->handle);
        for (++above; above < siblings.end(); ++above) {
            const Window* sibling = Find(*above);
            if (sibling->visible) visible.Subtract(ClientInStore(sibling));
        }
    }
    return visible;
}

}  // namespace windowsystem

using namespace windowsystem;

WindowSystem::WindowSystem(std::unique_ptr<Backend> backend) {
    if (!backend) throw System::EOSError("A window system needs a backend");
    const auto lock = LockCurrent();
    if (TheCurrent) throw System::EOSError("A window system exists already");
    FState = std::make_unique<windowsystem::State>(std::move(backend));
    TheCurrent = this;
}

WindowSystem::~WindowSystem() {
    while (!FTables.empty()) FTables.pop_back();
    std::unique_ptr<windowsystem::State> state;
    {
        const auto lock = LockCurrent();
        TheCurrent = nullptr;
        state = std::move(FState);
    }
    // Destroyed outside the lock: a thread posting meanwhile finds no window
    // system instead of waiting on one that may be waiting for it.
}

WindowSystem* WindowSystem::Current() {
    return TheCurrent;
}

WindowSystem& CurrentWindowSystem() {
    if (!TheCurrent) throw System::EOSError("No window system has been made");
    return *TheCurrent;
}

Backend& CurrentBackend() {
    return *SharedState().backend;
}

HWND CreateWindowHandle(const WindowParams& params) {
    State& s = SharedState();
    Window* parent = nullptr;
    if (params.parent) {
        parent = Find(params.parent);
        if (!parent) throw System::EOSError("Cannot create a window: its parent window does not exist");
    }
    Backend& backend = CurrentBackend();
    auto w = std::make_unique<Window>();
    w->handle = reinterpret_cast<HWND>(NewHandle());
    w->parent = params.parent;
    w->procedure = params.procedure;
    w->rect = params.rect;
    if (w->rect.right < w->rect.left) w->rect.right = w->rect.left;
    if (w->rect.bottom < w->rect.top) w->rect.bottom = w->rect.top;
    const HWND hwnd = w->handle;
    if (!parent) w->store.Resize(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    s.windows.emplace(reinterpret_cast<std::uintptr_t>(hwnd), std::move(w));
    if (parent) {
        parent->children.push_back(hwnd);
    } else {
        backend.CreateNative(hwnd, params);
        backend.SetTitle(hwnd, System::AnsiString(params.title).ToUtf8());
    }
    if (params.visible) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    State& s = SharedState();
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return TRUE;   // destroyed from inside its own WM_DESTROY
    const std::vector<HWND> children = w->children;
    for (HWND child : children) DestroyWindow(child);
    w = Find(hwnd);
    if (!w) return TRUE;
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.active == hwnd) s.active = nullptr;
    if (s.lastActive == hwnd) s.lastActive = nullptr;
    if (s.pointerTop == hwnd) s.pointerTop = nullptr;
    if (s.cursorShownIn == hwnd) s.cursorShownIn = nullptr;
    DestroyTimersOf(hwnd);
    if (Window* parent = Find(w->parent)) {
        std::erase(parent->children, hwnd);
        if (w->visible) InvalidateWindow(parent, w->rect);
    } else {
        s.backend->DestroyNative(hwnd);
    }
    s.windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

HWND GetParent(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w ? w->parent : nullptr;
}

HWND GetTopLevel(HWND hwnd) {
    const Window* top = TopLevelOf(Find(hwnd));
    return top ? top->handle : nullptr;
}

BOOL ShowWindow(HWND hwnd, int command) {
    State& s = SharedState();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    const bool show = command != SW_HIDE;
    if (show != w->visible) {
        w->visible = show;
        SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        w = Find(hwnd);
        if (!w) return wasVisible;
    } else if (w->parent) {
        return wasVisible;   // nothing on the screen changes
    }
    if (!w->parent) {
        const bool wasIconic = w->iconic;
        w->iconic = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
        // Mapped or restored, the native window has no picture: all of it goes out.
        if (show && !w->iconic && (!wasVisible || wasIconic)) w->damage.Union(RECT{0, 0, w->store.width, w->store.height});
        CurrentBackend().ShowNative(hwnd, command);
    }
    if (show) {
        InvalidateRect(hwnd, nullptr, TRUE);
        if (!w->parent && !w->iconic && command != SW_RESTORE) SetActiveWindow(hwnd);
    } else {
        if (Window* parent = Find(w->parent)) InvalidateWindow(parent, w->rect);
        const Window* focus = Find(s.focus);
        const Window* top = TopLevelOf(w);
        if (focus && TopLevelOf(const_cast<Window*>(focus)) == top && !IsWindowVisible(s.focus))
            SetFocus(nullptr);
        if (!w->parent && s.active == hwnd) {
            s.active = nullptr;
            SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
        }
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    for (const Window* w = Find(hwnd); w; w = Find(w->parent))
        if (!w->visible) return FALSE;
    return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w && w->iconic ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    State& s = SharedState();
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    const bool on = enable != FALSE;
    if (on == w->enabled) return wasDisabled;
    w->enabled = on;
    if (!on && s.capture == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, on ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    const Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!w->parent) CurrentBackend().SetTitle(hwnd, System::AnsiString(text).ToUtf8());
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, const RECT& rect) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    RECT r = rect;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    const RECT old = w->rect;
    if (old == r) return TRUE;
    w->rect = r;
    if (Window* parent = Find(w->parent)) {
        if (w->visible) {
            InvalidateWindow(parent, old);
            InvalidateWindow(parent, r);
        }
    } else {
        const int width = r.right - r.left, height = r.bottom - r.top;
        if (width != w->store.width || height != w->store.height) {
            w->store.Resize(width, height);
            w->damage.Clear();
            w->update.Clear();
        }
        CurrentBackend().MoveNative(hwnd, r);
    }
    if (old.right - old.left != r.right - r.left || old.bottom - old.top != r.bottom - r.top)
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    const Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = w->rect;
    if (!w->parent) {
        const RECT frame = CurrentBackend().FrameExtents(hwnd);
        *rect = RECT{rect->left - frame.left, rect->top - frame.top, rect->right + frame.right, rect->bottom + frame.bottom};
    }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    const Window* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL SetWindowIcon(HWND hwnd, const PixelSurface* icon) {
    const Window* w = Find(hwnd);
    if (!w || w->parent) return FALSE;
    CurrentBackend().SetIcon(hwnd, icon);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (Window* parent = Find(w->parent)) {
        std::erase(parent->children, hwnd);
        parent->children.push_back(hwnd);
        if (w->visible) InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    CurrentBackend().Raise(hwnd);
    SetActiveWindow(hwnd);
    return TRUE;
}

BOOL SetWindowOwner(HWND hwnd, HWND owner, BOOL modal) {
    Window* w = Find(hwnd);
    const Window* o = Find(owner);
    if (!w || w->parent || (owner && (!o || o->parent || owner == hwnd))) return FALSE;
    w->owner = owner;
    CurrentBackend().SetOwner(hwnd, owner, modal != FALSE);
    return TRUE;
}

HWND GetWindowOwner(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w && Find(w->owner) ? w->owner : nullptr;
}

int GetSystemMetrics(int index) {
    const SIZE screen = CurrentBackend().ScreenSize();
    switch (index) {
    case SM_CXSCREEN: return screen.cx;
    case SM_CYSCREEN: return screen.cy;
    default: return 0;
    }
}

const PixelSurface* GetBackingStore(HWND topLevel) {
    const Window* w = Find(topLevel);
    return w && !w->parent ? &w->store : nullptr;
}
