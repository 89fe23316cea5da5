#pragma once
// A headless window system per test, and a window procedure that records
// what it is sent.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "tests/support/events.h"
#include "platform/windows/rect.h"
#include "platform/windows/window.h"

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Recorder final : public WindowProcedure {
public:
    // Runs for each message; return a result to stop DefWindowProc.
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> handler;
    std::vector<Received> log;

    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        log.push_back({hwnd, message, wParam, lParam});
        if (handler && handler(hwnd, message, wParam, lParam)) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    // The messages of one kind, in order.
    std::vector<Received> Of(UINT message) const {
        std::vector<Received> out;
        for (const Received& r : log)
            if (r.message == message) out.push_back(r);
        return out;
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &HeadlessBackend::Install();
        // A loop that never ends fails fast instead of timing out.
        backend->SetLimits({.virtualMs = 60'000, .waits = 10'000, .realWaitMs = 5'000});
    }

    void TearDown() override {
        for (auto it = made.rbegin(); it != made.rend(); ++it) DestroyWindow(*it);
        MSG msg;
        for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);) ++i;
        SetBackend(nullptr);
    }

    // Outlives every window of the test, which TearDown destroys.
    Recorder& Proc() { return procs.emplace_back(); }

    HWND Make(Recorder& procedure, RECT rect, HWND parent = nullptr, bool visible = true) {
        WindowParams params;
        params.parent = parent;
        params.procedure = &procedure;
        params.rect = rect;
        params.visible = visible;
        const HWND hwnd = CreateWindowHandle(params);
        made.push_back(hwnd);
        return hwnd;
    }

    // Dispatches everything that is waiting now.
    void Drain() {
        MSG msg;
        for (int guard = 0; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            ASSERT_LT(guard, 1000) << "the queue never runs empty";
            DispatchMessage(&msg);
        }
    }

    // Input at the current virtual time, delivered at the next peek.
    void Input(BackendEvent event) { backend->Schedule(backend->NowMs(), event); }

    HeadlessBackend* backend = nullptr;
    std::deque<Recorder> procs;
    std::vector<HWND> made;
};

// A paint handler that only notes the bounds it was asked to paint.
inline void NotePaintedArea(Recorder& proc, RECT& painted) {
    proc.handler = [&painted](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        painted = ps.rcPaint;
        EndPaint(hwnd, &ps);
        return true;
    };
}

// Fills what the DC may change inside the owner's client rectangle.
inline void Fill(HDC dc, const RECT& client, std::uint32_t colour) {
    Region area = dc->clip;
    RECT onSurface = client;
    onSurface.left += dc->origin.x;
    onSurface.right += dc->origin.x;
    onSurface.top += dc->origin.y;
    onSurface.bottom += dc->origin.y;
    area.Intersect(onSurface);
    for (const RECT& r : area.Rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) dc->surface->Row(y)[x] = colour;
}

inline std::uint32_t PixelOf(HWND top, int x, int y) {
    return GetBackingStore(top)->Row(y)[x];
}
