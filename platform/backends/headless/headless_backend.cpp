#include "platform/backends/headless/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

HeadlessBackend::HeadlessBackend(SIZE screen) : FScreen(screen) {}

void HeadlessBackend::Schedule(std::uint64_t atMs, const BackendEvent& event) {
    const auto after = std::upper_bound(FScript.begin(), FScript.end(), atMs,
                                        [](std::uint64_t t, const Scheduled& s) { return t < s.atMs; });
    FScript.insert(after, Scheduled{atMs, event});
}

const HeadlessBackend::NativeWindow* HeadlessBackend::Native(HWND window) const {
    const auto it = FNatives.find(window);
    return it == FNatives.end() ? nullptr : &it->second;
}

std::uint32_t HeadlessBackend::ScreenPixel(HWND window, int x, int y) const {
    const NativeWindow* n = Native(window);
    if (!n || x < 0 || y < 0 || x >= n->screen.width || y >= n->screen.height) return kOffScreen;
    return n->screen.Row(y)[x];
}

void HeadlessBackend::CreateNative(HWND window, const WindowParams& params) {
    NativeWindow n;
    n.clientOnScreen = params.rect;
    FNatives[window] = n;
}

void HeadlessBackend::DestroyNative(HWND window) {
    FNatives.erase(window);
}

void HeadlessBackend::ShowNative(HWND window, int showCommand) {
    NativeWindow& n = FNatives[window];
    n.showCommand = showCommand;
    n.shown = showCommand != SW_HIDE;
}

void HeadlessBackend::MoveNative(HWND window, const RECT& clientOnScreen) {
    FNatives[window].clientOnScreen = clientOnScreen;
}

void HeadlessBackend::SetTitle(HWND window, const std::string& utf8) {
    FNatives[window].title = utf8;
}

void HeadlessBackend::SetIcon(HWND window, const PixelSurface* icon) {
    FNatives[window].hasIcon = icon != nullptr;
}

void HeadlessBackend::SetCursor(HWND window, HCURSOR cursor) {
    FNatives[window].cursor = cursor;
}

void HeadlessBackend::Raise(HWND window) {
    ++FNatives[window].raised;
}

void HeadlessBackend::SetOwner(HWND window, HWND owner, bool modal) {
    NativeWindow& n = FNatives[window];
    n.owner = owner;
    n.modal = modal;
    n.ownerToldWhileShown = n.ownerToldWhileShown || n.shown;
}

void HeadlessBackend::Present(HWND window, const PixelSurface& store, const Region& damage) {
    NativeWindow& n = FNatives[window];
    ++n.presents;
    n.lastPresent = damage;
    n.presentedPixels += damage.Area();
    PixelSurface& screen = n.screen;
    if (screen.width != store.width || screen.height != store.height) {
        // A new size keeps what both sizes share; the rest shows black until presented.
        PixelSurface resized;
        resized.Resize(store.width, store.height);
        for (int y = 0; y < std::min(screen.height, store.height); ++y)
            std::copy_n(screen.Row(y), std::min(screen.width, store.width), resized.Row(y));
        screen = std::move(resized);
    }
    Region shown = damage;
    shown.Intersect(RECT{0, 0, store.width, store.height});
    for (const RECT& r : shown.Rects())
        for (int y = r.top; y < r.bottom; ++y) std::copy(store.Row(y) + r.left, store.Row(y) + r.right, screen.Row(y) + r.left);
}

bool HeadlessBackend::DeliverDue() {
    bool delivered = false;
    while (!FScript.empty() && FScript.front().atMs <= FNow) {
        const BackendEvent event = FScript.front().event;
        FScript.pop_front();
        if (FSink) FSink->OnBackendEvent(event);
        delivered = true;
    }
    return delivered;
}

bool HeadlessBackend::TakeWake() {
    std::lock_guard lock(FWakeMutex);
    const bool woken = FWoken;
    FWoken = false;
    return woken;
}

void HeadlessBackend::Fail(const std::string& why) {
    if (FFailed.empty()) {
        FFailed = why;
        std::fprintf(stderr, "HeadlessBackend: %s\n", why.c_str());
    }
    throw Failure{FFailed};
}

void HeadlessBackend::Pump(std::optional<std::uint64_t> waitUntilMs) {
    // A program stopped once stays stopped: no loop of it runs on.
    if (!FFailed.empty()) Fail(FFailed);
    const bool delivered = DeliverDue();
    if (!waitUntilMs || delivered || TakeWake() || *waitUntilMs <= FNow) return;

    if (++FWaits > FLimits.waits)
        Fail("the program waited more than " + std::to_string(FLimits.waits) + " times; a loop that never ends?");
    if (FWaitHook) {
        FWaitHook();
        if (DeliverDue() || TakeWake()) return;
    }

    std::uint64_t next = *waitUntilMs;
    if (!FScript.empty()) next = std::min(next, FScript.front().atMs);
    if (next == kWaitForever) {
        // Nothing will ever happen in virtual time: only another thread can wake us.
        std::unique_lock lock(FWakeMutex);
        if (!FWakeSignal.wait_for(lock, std::chrono::milliseconds(FLimits.realWaitMs), [this] { return FWoken; }))
            Fail("the program waits for a message and nothing can send one (waited " +
                 std::to_string(FLimits.realWaitMs) + " ms of real time)");
        FWoken = false;
        return;
    }
    if (next > FLimits.virtualMs)
        Fail("virtual time would pass " + std::to_string(FLimits.virtualMs) + " ms; a loop that never ends?");
    FNow = std::max(FNow, next);
    DeliverDue();
}

void HeadlessBackend::Wake() {
    {
        std::lock_guard lock(FWakeMutex);
        FWoken = true;
    }
    FWakeSignal.notify_one();
}
