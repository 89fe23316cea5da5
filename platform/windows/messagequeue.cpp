// The GUI thread's queue: posted messages, then the quit request, then
// input, then paint, then timers. Paint and timer messages are made up
// when asked for, so they never pile up.
#include <algorithm>

#include "platform/windows/cursor.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystem.h"

namespace windowsystem {

namespace {

std::uint64_t Now() {
    return CurrentBackend().NowMs();
}

bool TakePosted(State& s, MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    std::lock_guard lock(s.postedMutex);
    for (auto it = s.posted.begin(); it != s.posted.end();) {
        if (it->hwnd && !Find(it->hwnd)) {   // its window is gone; posting threads cannot check
            it = s.posted.erase(it);
            continue;
        }
        if (!MatchesFilter(it->hwnd, it->message, filter, filterMin, filterMax)) {
            ++it;
            continue;
        }
        *msg = *it;
        msg->time = static_cast<DWORD>(Now());
        msg->pt = s.pointer;
        if (remove) s.posted.erase(it);
        return true;
    }
    if (s.quit && !filter) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, 0, s.pointer};
        if (remove) s.quit = false;
        return true;
    }
    return false;
}

bool TakeTimer(State& s, MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    const std::uint64_t now = Now();
    Timer* due = nullptr;
    for (Timer& t : s.timers)
        if (t.due <= now && MatchesFilter(t.hwnd, WM_TIMER, filter, filterMin, filterMax) && (!due || t.due < due->due))
            due = &t;
    if (!due) return false;
    *msg = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(now), s.pointer};
    if (remove) due->due = now + due->interval;
    return true;
}

bool Take(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    State& s = SharedState();
    CurrentBackend().Pump(std::nullopt);
    bool found = TakePosted(s, msg, filter, filterMin, filterMax, remove);
    if (!found) found = TakeInput(msg, filter, filterMin, filterMax, remove);
    if (!found) {
        if (const HWND paint = FindPaintWindow(filter); paint && MatchesFilter(paint, WM_PAINT, filter, filterMin, filterMax)) {
            *msg = MSG{paint, WM_PAINT, 0, 0, static_cast<DWORD>(Now()), s.pointer};
            found = true;
        }
    }
    if (!found) found = TakeTimer(s, msg, filter, filterMin, filterMax, remove);
    if (!found) {
        // A handler that runs the queue empty (ProcessMessages while it
        // draws) has more to draw: its frame goes out when the program waits.
        if (s.dispatching == 0) PresentDamage();
        return false;
    }
    if (remove) s.messageTime = msg->time;
    return true;
}

// Only timers the caller would take end its wait; a due one it filters out must not make it spin.
std::uint64_t NextTimerDue(HWND filter, UINT filterMin, UINT filterMax) {
    std::uint64_t next = kWaitForever;
    for (const Timer& t : SharedState().timers)
        if (MatchesFilter(t.hwnd, WM_TIMER, filter, filterMin, filterMax)) next = std::min(next, t.due);
    return next;
}

// What was drawn since the last frame goes out just before the program sleeps.
void Wait(HWND filter, UINT filterMin, UINT filterMax) {
    PresentDamage();
    CurrentBackend().Pump(NextTimerDue(filter, filterMin, filterMax));
}

}  // namespace

void DestroyTimersOf(HWND hwnd) {
    std::erase_if(SharedState().timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace windowsystem

using namespace windowsystem;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto current = LockCurrent();
    State* s = CurrentState();
    if (!s) return FALSE;
    {
        std::lock_guard lock(s->postedMutex);
        s->posted.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    }
    s->backend->Wake();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    const auto current = LockCurrent();
    State* s = CurrentState();
    if (!s) return;
    {
        std::lock_guard lock(s->postedMutex);
        s->quit = true;
        s->quitCode = exitCode;
    }
    s->backend->Wake();
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* w = Find(hwnd);
    if (!w) return 0;
    if (!w->procedure) return DefWindowProc(hwnd, message, wParam, lParam);
    return w->procedure->WndProc(hwnd, message, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    return Take(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    MSG msg;
    while (!Take(&msg, nullptr, 0, 0, false)) Wait(nullptr, 0, 0);
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    while (!Take(msg, hwnd, filterMin, filterMax, true)) Wait(hwnd, filterMin, filterMax);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    struct Dispatching {
        State* s;
        explicit Dispatching(State* state) : s(state) {
            if (s) ++s->dispatching;
        }
        ~Dispatching() {
            if (s) --s->dispatching;
        }
        Dispatching(const Dispatching&) = delete;
        Dispatching& operator=(const Dispatching&) = delete;
    } dispatching(CurrentState());
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a procedure that SetTimer was given is called: a WM_TIMER
        // posted by anyone else must not choose what code runs.
        const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        const auto& timers = SharedState().timers;
        const bool registered = std::any_of(timers.begin(), timers.end(), [&](const Timer& t) {
            return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
        });
        if (registered) proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetTickCount() {
    return static_cast<DWORD>(Now());
}

DWORD GetMessageTime() {
    return SharedState().messageTime;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    State& s = SharedState();
    if (hwnd && !Find(hwnd)) return 0;
    // As on Windows, shorter intervals are raised to 10 ms.
    const UINT interval = std::max(elapseMs, 10u);
    const std::uint64_t due = Now() + interval;
    if (hwnd) {
        for (Timer& t : s.timers)
            if (t.hwnd == hwnd && t.id == id) {
                t = Timer{hwnd, id, interval, proc, due};
                return id;
            }
    } else {
        id = s.nextTimerId++;
    }
    s.timers.push_back(Timer{hwnd, id, interval, proc, due});
    // A window's timer keeps the id asked for; the result is nonzero even for id 0.
    if (hwnd) return id != 0 ? id : TRUE;
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    State* s = CurrentState();
    if (!s) return FALSE;
    const auto removed = std::erase_if(s->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return removed ? TRUE : FALSE;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(static_cast<LPARAM>(wParam)) != WA_INACTIVE && GetTopLevel(GetFocus()) != hwnd) SetFocus(hwnd);
        return 0;
    case WM_SETCURSOR:
        // The parent may decide first; then the arrow.
        if (const HWND parent = GetParent(hwnd); parent && SendMessage(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29))) SendMessage(GetTopLevel(hwnd), WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}
