#pragma once
// A shown form on a headless window system, and input delivered to it in
// virtual time. Every wait is bounded: a loop that never ends fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backends/headless/headless_backend.h"
#include "platform/controls/form.h"
#include "platform/windows/window.h"

class StdCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &HeadlessBackend::Install();
        backend->SetLimits({.virtualMs = 60'000, .waits = 10'000, .realWaitMs = 5'000});
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(100, 100, 320, 240);
    }

    void TearDown() override {
        form.reset();
        Drain();
        SetBackend(nullptr);
    }

    // Shows the form and lets it paint.
    void Show() {
        form->Show();
        Drain();
    }

    // Dispatches what is waiting now, paints included.
    void Drain() {
        MSG msg;
        for (int guard = 0; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
            ASSERT_LT(guard, 10'000) << "the queue never runs empty";
            DispatchMessage(&msg);
        }
    }

    // Lets virtual time pass, dispatching timers and input as they fall due.
    void RunFor(std::uint64_t ms) {
        const std::uint64_t end = backend->NowMs() + ms;
        const UINT_PTR stop = SetTimer(form->Handle(), 0x7F00, static_cast<UINT>(ms), nullptr);
        ASSERT_NE(stop, 0u);
        MSG msg;
        for (int guard = 0; backend->NowMs() < end || PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); ++guard) {
            ASSERT_LT(guard, 100'000) << "virtual time does not advance";
            if (!GetMessage(&msg, nullptr, 0, 0)) break;
            if (msg.message == WM_TIMER && msg.hwnd == form->Handle() && msg.wParam == stop) {
                KillTimer(form->Handle(), stop);
                continue;
            }
            DispatchMessage(&msg);
        }
        Drain();
    }

    // Client coordinates of the form for a point of a control.
    static POINT OnForm(const TControl* control, int x, int y) {
        for (const TControl* c = control; c && c->Parent(); c = c->Parent()) {
            x += c->Left();
            y += c->Top();
        }
        return POINT{x, y};
    }

    void Send(BackendEvent e) {
        e.window = form->Handle();
        backend->Schedule(backend->NowMs(), e);
        Drain();
    }

    void Mouse(BackendEvent::Kind kind, const TControl* control, int x, int y, bool shift = false) {
        BackendEvent e;
        e.kind = kind;
        const POINT p = OnForm(control, x, y);
        e.x = p.x;
        e.y = p.y;
        e.button = 1;
        e.shift = shift;
        Send(e);
    }

    void Click(const TControl* control, int x, int y, bool shift = false) {
        Mouse(BackendEvent::Kind::MouseMove, control, x, y, shift);
        Mouse(BackendEvent::Kind::MouseDown, control, x, y, shift);
        Mouse(BackendEvent::Kind::MouseUp, control, x, y, shift);
    }

    void Key(int virtualKey, bool shift = false) {
        BackendEvent e;
        e.kind = BackendEvent::Kind::Key;
        e.virtualKey = virtualKey;
        e.shift = shift;
        e.pressed = true;
        Send(e);
        e.pressed = false;
        Send(e);
    }

    // Windows-1252 bytes, one WM_CHAR each.
    void Type(const std::string& text) {
        BackendEvent e;
        e.kind = BackendEvent::Kind::Text;
        e.text = text;
        Send(e);
    }

    std::uint32_t Pixel(int x, int y) const { return GetBackingStore(form->Handle())->Row(y)[x]; }

    // Counts the pixels of one colour inside a control.
    int CountPixels(const TControl* control, std::uint32_t rgb) const {
        int count = 0;
        for (int y = 0; y < control->Height(); ++y)
            for (int x = 0; x < control->Width(); ++x) {
                const POINT p = OnForm(control, x, y);
                if (Pixel(p.x, p.y) == rgb) ++count;
            }
        return count;
    }

    // Pixels near black, as anti-aliased text leaves them.
    int CountDarkPixels(const TControl* control) const {
        int count = 0;
        for (int y = 0; y < control->Height(); ++y)
            for (int x = 0; x < control->Width(); ++x) {
                const POINT p = OnForm(control, x, y);
                const std::uint32_t c = Pixel(p.x, p.y);
                if (((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60) ++count;
            }
        return count;
    }

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<TForm> form;
};
