#pragma once
// A headless window system per test, with bounds that turn a loop that
// never ends into a failure, and an application object for modal loops.
#include <gtest/gtest.h>

#include "platform/backends/headless/headless_backend.h"
#include "tests/support/events.h"
#include "platform/forms/application.h"
#include "platform/windows/window.h"

class HeadlessTest : public ::testing::Test {
public:
    void SetUp() override {
        backend = &HeadlessBackend::Install();
        backend->SetLimits({.virtualMs = 60'000, .waits = 10'000, .realWaitMs = 5'000});
        app = std::make_unique<TApplication>();
    }

    void TearDown() override {
        app.reset();
        SetBackend(nullptr);
    }

    // Input now, delivered at the next look at the queue.
    void Input(BackendEvent event) { backend->Schedule(backend->NowMs(), event); }

    // To the active window, which passes it to the focus.
    static BackendEvent Key(int virtualKey, bool pressed, bool shift = false, bool alt = false) {
        BackendEvent e;
        e.kind = BackendEvent::Kind::Key;
        e.window = GetActiveWindow();
        e.virtualKey = virtualKey;
        e.pressed = pressed;
        e.shift = shift;
        e.alt = alt;
        return e;
    }

    static BackendEvent CloseRequest(HWND top) { return CloseRequestEvent(top); }

    void Click(HWND top, int x, int y) {
        Input(Mouse(BackendEvent::Kind::MouseDown, top, x, y));
        Input(Mouse(BackendEvent::Kind::MouseUp, top, x, y));
    }

    void Press(int virtualKey, bool shift = false, bool alt = false) {
        Input(Key(virtualKey, true, shift, alt));
        Input(Key(virtualKey, false, shift, alt));
    }

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<TApplication> app;
};
