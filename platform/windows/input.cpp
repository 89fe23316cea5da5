// Backend input turned into messages: mouse routing, keyboard focus,
// activation, capture, key state and the cursor.
#include "platform/windows/rect.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystem.h"

namespace windowsystem {

namespace {

POINT ScreenOrigin(const Window* w) {
    const Window* top = TopLevelOf(const_cast<Window*>(w));
    const POINT inStore = StoreOrigin(w);
    return POINT{top->rect.left + inStore.x, top->rect.top + inStore.y};
}

// The deepest visible, enabled window under a point given in w's client coordinates.
Window* HitTest(Window* w, POINT p) {
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = Find(*it);
        if (!c->visible || !c->enabled || !PtInRect(c->rect, p)) continue;
        return HitTest(c, POINT{p.x - c->rect.left, p.y - c->rect.top});
    }
    return w;
}

struct Buttons {
    bool left, right, middle;
};

WPARAM MouseFlags(const BackendEvent& e, Buttons b) {
    WPARAM flags = 0;
    if (b.left) flags |= MK_LBUTTON;
    if (b.right) flags |= MK_RBUTTON;
    if (b.middle) flags |= MK_MBUTTON;
    if (e.shift) flags |= MK_SHIFT;
    if (e.control) flags |= MK_CONTROL;
    return flags;
}

UINT ButtonMessage(int button, bool down) {
    switch (button) {
    case 2: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case 3: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

int ButtonKey(int button) {
    switch (button) {
    case 2: return VK_RBUTTON;
    case 3: return VK_MBUTTON;
    default: return VK_LBUTTON;
    }
}

void SetModifiers(State& s, const BackendEvent& e) {
    s.keys[VK_SHIFT] = e.shift;
    s.keys[VK_CONTROL] = e.control;
    s.keys[VK_MENU] = e.alt;
}

// Keyboard input goes to the focus, or the active window when nothing has it.
Window* KeyboardTarget(State& s) {
    Window* target = Find(s.focus);
    if (!target) target = Find(s.active);
    if (!target || !target->enabled) return nullptr;
    const Window* top = TopLevelOf(target);
    return top->enabled ? target : nullptr;
}

// The message a mouse event becomes; false when no window may get it.
bool MouseMessage(State& s, const BackendEvent& e, MSG* msg) {
    Window* top = Find(e.window);
    if (!top || top->parent || !top->enabled) return false;
    const POINT screen{top->rect.left + e.x, top->rect.top + e.y};
    Window* target = Find(s.capture);
    if (!target) {
        const RECT client{0, 0, top->rect.right - top->rect.left, top->rect.bottom - top->rect.top};
        target = PtInRect(client, POINT{e.x, e.y}) ? HitTest(top, POINT{e.x, e.y}) : top;
    }
    Buttons b{s.keys[VK_LBUTTON], s.keys[VK_RBUTTON], s.keys[VK_MBUTTON]};
    UINT message = WM_MOUSEMOVE;
    if (e.kind != BackendEvent::Kind::MouseMove) {
        const bool down = e.kind == BackendEvent::Kind::MouseDown;
        message = ButtonMessage(e.button, down);
        (e.button == 2 ? b.right : e.button == 3 ? b.middle : b.left) = down;
    }
    const POINT origin = ScreenOrigin(target);
    *msg = MSG{target->handle, message, MouseFlags(e, b), MAKELPARAM(screen.x - origin.x, screen.y - origin.y),
               static_cast<DWORD>(CurrentBackend().NowMs()), screen};
    return true;
}

// Button, key and modifier state follow each event as it leaves the queue,
// in the order the events came, whether it becomes a message or no window
// may have it: a release over a window disabled meanwhile still releases.
// A handler sees the state of the message it handles, as on Windows, also
// when several events arrived at once.
void Consume(State& s) {
    const BackendEvent e = s.input.front();
    s.input.pop_front();
    using Kind = BackendEvent::Kind;
    switch (e.kind) {
    case Kind::MouseMove:
        SetModifiers(s, e);
        break;
    case Kind::MouseDown:
    case Kind::MouseUp:
        SetModifiers(s, e);
        s.keys[ButtonKey(e.button)] = e.kind == Kind::MouseDown;
        break;
    case Kind::Key:
        if (e.virtualKey <= 0 || e.virtualKey > 255) break;
        SetModifiers(s, e);
        s.keys[e.virtualKey] = e.pressed;
        break;
    default:
        break;
    }
}

bool AnyButtonDown(const State& s) {
    return s.keys[VK_LBUTTON] || s.keys[VK_RBUTTON] || s.keys[VK_MBUTTON];
}

// Taking a mouse message moves the pointer and asks the window under it
// for its cursor, as Windows does.
void TakeMouse(State& s, const BackendEvent& e, const MSG& m) {
    s.pointer = m.pt;
    s.pointerTop = e.window;
    if (!s.capture)
        SendMessage(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd),
                    MAKELPARAM(HTCLIENT, static_cast<int>(m.message)));
}

LPARAM KeyData(bool previouslyDown, bool pressed, bool context) {
    LPARAM data = 1;
    if (context) data |= LPARAM{1} << 29;
    if (previouslyDown || !pressed) data |= LPARAM{1} << 30;
    if (!pressed) data |= static_cast<LPARAM>(DWORD{1} << 31);
    return data;
}

// The enabled window a disabled one waits for: the newest shown window it
// owns, or the one that one waits for in turn.
Window* EnabledPopup(const State& s, const Window* w) {
    // Bounded: owners may form a cycle.
    for (std::size_t depth = 0; w && depth < s.windows.size(); ++depth) {
        Window* owned = nullptr;
        for (const auto& [id, c] : s.windows)
            if (!c->parent && c->visible && c->owner == w->handle) owned = c.get();
        if (!owned || owned->enabled) return owned;
        w = owned;
    }
    return nullptr;
}

// A disabled window that is clicked or activated hands that on, as on Windows.
void BringPopupToFront(const Window* disabled) {
    if (const Window* popup = EnabledPopup(SharedState(), disabled)) BringWindowToTop(popup->handle);
}

bool FocusComesBack(const State& s) {
    for (const BackendEvent& waiting : s.input)
        if (waiting.kind == BackendEvent::Kind::FocusGained)
            if (const Window* w = Find(waiting.window); w && w->visible) return true;
    return false;
}

}  // namespace

bool MatchesFilter(HWND hwnd, UINT message, HWND filter, UINT filterMin, UINT filterMax) {
    if (filter && hwnd != filter) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

// A matching message is written to msg; returns whether one was.
bool TakeInput(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    State& s = SharedState();
    while (!s.input.empty()) {
        const BackendEvent e = s.input.front();
        using Kind = BackendEvent::Kind;
        switch (e.kind) {
        case Kind::FocusGained: {
            Consume(s);
            Window* w = Find(e.window);
            if (!w || !w->visible) continue;
            if (!s.programActive) {
                s.programActive = true;
                SendMessage(e.window, WM_ACTIVATEAPP, TRUE, 0);
                w = Find(e.window);
                if (!w) continue;
            }
            if (w->enabled)
                SetActiveWindow(e.window);
            else
                BringPopupToFront(w);
            continue;
        }
        case Kind::FrameChanged:
            Consume(s);
            if (Find(e.window)) SendMessage(e.window, WM_NCCALCSIZE, FALSE, 0);
            continue;
        case Kind::FocusLost:
            Consume(s);
            // The focus moving between our own windows is no loss for the program.
            if (FocusComesBack(s)) continue;
            if (s.active == e.window) SetActiveWindow(nullptr);
            if (s.programActive) {
                s.programActive = false;
                if (Find(e.window)) SendMessage(e.window, WM_ACTIVATEAPP, FALSE, 0);
            }
            continue;
        case Kind::MouseMove:
        case Kind::MouseDown:
        case Kind::MouseUp: {
            MSG m;
            if (!MouseMessage(s, e, &m)) {
                Consume(s);
                if (e.kind == Kind::MouseDown)
                    if (Window* top = Find(e.window); top && !top->parent && !top->enabled) BringPopupToFront(top);
                // The release that ends a drag went to no window: the drag ends all the same.
                if (e.kind == Kind::MouseUp && !AnyButtonDown(s) && s.capture) ReleaseCapture();
                continue;
            }
            if (!MatchesFilter(m.hwnd, m.message, filter, filterMin, filterMax)) return false;
            if (remove) {
                Consume(s);
                TakeMouse(s, e, m);
            }
            *msg = m;
            return true;
        }
        case Kind::Key:
        case Kind::Text: {
            Window* target = KeyboardTarget(s);
            const bool emptyText = e.kind == Kind::Text && e.text.empty();
            const bool gone = e.window && !Find(e.window);
            if (!target || gone || emptyText || (e.kind == Kind::Key && (e.virtualKey <= 0 || e.virtualKey > 255))) {
                Consume(s);
                continue;
            }
            // A key that ended a window (Return on a modal box) is finished
            // there: what follows of it never reaches the window below.
            const HWND top = TopLevelOf(target)->handle;
            const bool firstPress = e.kind == Kind::Key && e.pressed && !e.repeat;
            const int key = e.kind == Kind::Text ? s.lastPressed : e.virtualKey;
            const HWND belongsTo = firstPress ? nullptr : s.keyPressedIn[key];
            if (belongsTo && belongsTo != top) {
                if (e.kind == Kind::Key && !e.pressed) s.keyPressedIn[e.virtualKey] = nullptr;
                Consume(s);
                continue;
            }
            MSG m{target->handle, WM_CHAR, 0, 1, static_cast<DWORD>(CurrentBackend().NowMs()), s.pointer};
            if (e.kind == Kind::Key) {
                const bool sys = e.alt && !e.control;
                m.message = e.pressed ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
                m.wParam = static_cast<WPARAM>(e.virtualKey);
                m.lParam = KeyData(s.keys[e.virtualKey], e.pressed, e.alt);
            } else {
                m.wParam = static_cast<unsigned char>(e.text.front());
            }
            if (!MatchesFilter(m.hwnd, m.message, filter, filterMin, filterMax)) return false;
            if (remove) {
                if (firstPress) {
                    s.keyPressedIn[e.virtualKey] = top;
                    s.lastPressed = e.virtualKey;
                }
                if (e.kind == Kind::Key && !e.pressed) s.keyPressedIn[e.virtualKey] = nullptr;
                if (e.kind == Kind::Text && e.text.size() > 1)
                    s.input.front().text.erase(0, 1);
                else
                    Consume(s);
            }
            *msg = m;
            return true;
        }
        case Kind::Close: {
            const Window* w = Find(e.window);
            if (!w || w->parent || !w->enabled) {
                Consume(s);
                continue;
            }
            const MSG m{e.window, WM_CLOSE, 0, 0, static_cast<DWORD>(CurrentBackend().NowMs()), s.pointer};
            if (!MatchesFilter(m.hwnd, m.message, filter, filterMin, filterMax)) return false;
            if (remove) Consume(s);
            *msg = m;
            return true;
        }
        default:   // applied on arrival
            Consume(s);
            continue;
        }
    }
    return false;
}

void State::OnBackendEvent(const BackendEvent& event) {
    using Kind = BackendEvent::Kind;
    Window* w = Find(event.window);
    if (!w || w->parent) {
        // Input for a window that is gone still changes the key state when its turn comes.
        if (event.kind != Kind::Exposed && event.kind != Kind::Restored && event.kind != Kind::Minimized &&
            event.kind != Kind::Moved)
            input.push_back(event);
        return;
    }
    switch (event.kind) {
    case Kind::Exposed:
    case Kind::Restored:
        if (event.kind == Kind::Restored) w->iconic = false;
        // The native window lost its pixels: the whole picture goes out again,
        // whatever the repaint draws.
        w->damage.Union(RECT{0, 0, w->store.width, w->store.height});
        InvalidateWindow(w, RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
        break;
    case Kind::Minimized:
        w->iconic = true;
        break;
    case Kind::Moved:
        OffsetRect(&w->rect, event.x - w->rect.left, event.y - w->rect.top);
        break;
    default:
        input.push_back(event);
        break;
    }
}

}  // namespace windowsystem

using namespace windowsystem;

HWND SetActiveWindow(HWND hwnd) {
    State& s = SharedState();
    Window* top = TopLevelOf(Find(hwnd));
    if (hwnd && (!top || !top->enabled)) return nullptr;
    const HWND previous = s.active;
    const HWND next = top ? top->handle : nullptr;
    if (previous == next) return previous;
    s.active = next;
    if (next) s.lastActive = next;
    if (IsWindow(previous)) SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
    if (next && s.active == next) {
        SendMessage(next, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    } else if (!next && s.focus) {
        SetFocus(nullptr);
    }
    return previous;
}

HWND GetActiveWindow() {
    return SharedState().active;
}

HWND GetLastActiveWindow() {
    return SharedState().lastActive;
}

HWND SetFocus(HWND hwnd) {
    State& s = SharedState();
    if (hwnd) {
        Window* w = Find(hwnd);
        if (!w || !w->enabled) return nullptr;
        const HWND top = TopLevelOf(w)->handle;
        if (s.active != top) SetActiveWindow(top);
    }
    const HWND previous = s.focus;
    if (previous == hwnd) return previous;
    s.focus = hwnd;
    if (IsWindow(previous)) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    return SharedState().focus;
}

HWND SetCapture(HWND hwnd) {
    State& s = SharedState();
    if (!IsWindow(hwnd)) return nullptr;
    const HWND previous = s.capture;
    s.capture = hwnd;
    if (previous && previous != hwnd && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture() {
    State& s = SharedState();
    const HWND previous = s.capture;
    s.capture = nullptr;
    if (previous && IsWindow(previous)) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return SharedState().capture;
}

short GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return SharedState().keys[virtualKey] ? static_cast<short>(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* keys) {
    const State& s = SharedState();
    for (int key = 0; key < 256; ++key) keys[key] = s.keys[key] ? 0x80 : 0;
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* keys) {
    State& s = SharedState();
    for (int key = 0; key < 256; ++key) s.keys[key] = (keys[key] & 0x80) != 0;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    State& s = SharedState();
    const HCURSOR previous = s.cursor;
    s.cursor = cursor;
    const Window* top = TopLevelOf(Find(s.capture ? s.capture : s.pointerTop));
    if (top && (top->handle != s.cursorShownIn || cursor != s.shownCursor)) {
        s.backend->SetCursor(top->handle, cursor);
        s.cursorShownIn = top->handle;
        s.shownCursor = cursor;
    }
    return previous;
}
