#pragma once
// A window procedure that records what it is sent, and small helpers for
// tests that draw through the window functions themselves.
#include <cstdint>
#include <functional>
#include <vector>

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
