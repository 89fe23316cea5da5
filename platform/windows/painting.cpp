// Update regions, paint messages, device contexts and presentation.
#include <algorithm>

#include "platform/windows/rect.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystem.h"

namespace windowsystem {

namespace {

RECT ClientRectOf(const Window* w) {
    return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

HDC MakeDC(Window* w, Region clip) {
    Window* top = TopLevelOf(w);
    auto dc = std::make_unique<DeviceContext>();
    dc->surface = &top->store;
    dc->origin = StoreOrigin(w);
    dc->clip = std::move(clip);
    dc->clip.Intersect(RECT{0, 0, top->store.width, top->store.height});
    // What is drawn through it is presented the next time the program waits.
    dc->damage = &top->damage;
    const HDC hdc = dc.get();
    w->dcs.push_back(std::move(dc));
    return hdc;
}

BOOL FreeDC(Window* w, HDC dc) {
    const auto it = std::find_if(w->dcs.begin(), w->dcs.end(), [dc](const auto& p) { return p.get() == dc; });
    if (it == w->dcs.end()) return FALSE;
    w->dcs.erase(it);
    return TRUE;
}

HWND FindPaintIn(const Window* w, HWND filter) {
    if (!w->visible) return nullptr;
    if (!w->update.Empty() && (!filter || filter == w->handle)) return w->handle;
    for (HWND child : w->children)
        if (const HWND found = FindPaintIn(Find(child), filter)) return found;
    return nullptr;
}

}  // namespace

void InvalidateWindow(Window* w, const RECT& clientRect, bool erase) {
    RECT r;
    if (!IntersectRect(&r, clientRect, ClientRectOf(w))) return;
    w->update.Union(r);
    w->erase = w->erase || erase;
    // A parent never paints over its children, so what it loses they lose too.
    for (HWND child : w->children) {
        Window* c = Find(child);
        RECT overlap;
        if (c->visible && IntersectRect(&overlap, r, c->rect)) {
            OffsetRect(&overlap, -c->rect.left, -c->rect.top);
            InvalidateWindow(c, overlap, erase);
        }
    }
}

HWND FindPaintWindow(HWND filter) {
    for (const auto& [id, w] : SharedState().windows)
        if (!w->parent)
            if (const HWND found = FindPaintIn(w.get(), filter)) return found;
    return nullptr;
}

void PresentDamage() {
    State& s = SharedState();
    for (const auto& [id, w] : s.windows) {
        if (w->parent || w->damage.Empty()) continue;
        if (w->visible && !w->iconic) s.backend->Present(w->handle, w->store, w->damage);
        w->damage.Clear();
    }
}

}  // namespace windowsystem

using namespace windowsystem;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    InvalidateWindow(w, rect ? *rect : ClientRectOf(w), erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (rect)
        w->update.Subtract(*rect);
    else
        w->update.Clear();
    if (w->update.Empty()) w->erase = false;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    const Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!w->update.Empty() && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = Find(hwnd);
    if (!w || !paint) return nullptr;
    Region clip = w->update;
    w->update.Clear();
    const bool erase = w->erase;
    w->erase = false;
    paint->rcPaint = clip.Bounds();
    const POINT origin = StoreOrigin(w);
    clip.Offset(origin.x, origin.y);
    clip.Intersect(VisibleArea(w));
    paint->hdc = MakeDC(w, std::move(clip));
    paint->fErase = erase && !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    Window* w = Find(hwnd);
    if (!w || !paint) return FALSE;
    return FreeDC(w, paint->hdc);
}

HDC GetDC(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    return MakeDC(w, VisibleArea(w));
}

int ReleaseDC(HWND hwnd, HDC dc) {
    Window* w = Find(hwnd);
    return w && FreeDC(w, dc) ? 1 : 0;
}
