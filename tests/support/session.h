#pragma once
// The fixture of every test that needs windows: the whole platform (window
// system, class library, application object, screen) on a headless backend,
// made before each test and torn down after it, so no test sees what
// another left. Every wait is bounded: a loop that never ends fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/controls/form.h"
#include "platform/forms/application.h"
#include "platform/forms/classlibrary.h"
#include "platform/windows/window.h"
#include "tests/support/events.h"
#include "tests/support/recorder.h"

class SessionTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Input now, delivered at the next look at the queue.
    void Input(BackendEvent event) { backend->Schedule(backend->NowMs(), event); }
    // Dispatches what is waiting now, paints included.
    void Drain();
    // Lets virtual time pass, dispatching timers and input as they fall due.
    void RunFor(std::uint64_t ms);

    // Plain windows. A procedure outlives every window of the test.
    Recorder& Proc() { return procs.emplace_back(); }
    HWND Make(Recorder& procedure, RECT rect, HWND parent = nullptr, bool visible = true);

    // To the active window, which passes it to the focus.
    static BackendEvent KeyEvent(int virtualKey, bool pressed, bool shift = false, bool alt = false);
    static BackendEvent CloseRequest(HWND top) { return CloseRequestEvent(top); }
    // Queued for the next look at the queue.
    void Click(HWND top, int x, int y);
    void Press(int virtualKey, bool shift = false, bool alt = false);

    // The test's form (100, 100, 320 x 240), not shown until Show(); these
    // deliver at once and dispatch.
    void Show();
    void MouseOn(BackendEvent::Kind kind, const TControl* control, int x, int y, bool shift = false);
    void Click(const TControl* control, int x, int y, bool shift = false);
    void Key(int virtualKey, bool shift = false);
    // Windows-1252 bytes, one WM_CHAR each.
    void Type(const std::string& text);
    void Send(BackendEvent e);
    // Client coordinates of the form for a point of a control.
    static POINT OnForm(const TControl* control, int x, int y);
    // The test form's picture as the desktop shows it: what was presented.
    std::uint32_t Pixel(int x, int y) const { return backend->ScreenPixel(testForm->Handle(), x, y); }
    // Pixels of one colour inside a control.
    int CountPixels(const TControl* control, std::uint32_t rgb) const;
    // Pixels near black, as anti-aliased text leaves them.
    int CountDarkPixels(const TControl* control) const;

    std::unique_ptr<TClassLibrary> library;
    HeadlessBackend* backend = nullptr;
    TApplication* app = nullptr;
    std::unique_ptr<TForm> testForm;
    std::deque<Recorder> procs;
    std::vector<HWND> made;
};
