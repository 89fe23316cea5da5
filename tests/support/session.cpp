#include "tests/support/session.h"

void SessionTest::SetUp() {
    auto headless = std::make_unique<HeadlessBackend>();
    backend = headless.get();
    backend->SetLimits({.virtualMs = 60'000, .waits = 10'000, .realWaitMs = 5'000});
    library = std::make_unique<TClassLibrary>(std::move(headless));
    app = Application;
    testForm = std::make_unique<TForm>(nullptr);
    testForm->SetBounds(100, 100, 320, 240);
}

void SessionTest::TearDown() {
    // The test body ended with the backend's Failure; say why it failed.
    if (!backend->Failed().empty()) ADD_FAILURE() << "the headless backend stopped the program: " << backend->Failed();
    testForm.reset();
    for (auto it = made.rbegin(); it != made.rend(); ++it) DestroyWindow(*it);
    made.clear();
    app = nullptr;
    backend = nullptr;
    library.reset();
}

void SessionTest::Drain() {
    MSG msg;
    for (int guard = 0; PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        ASSERT_LT(guard, 10'000) << "the queue never runs empty";
        DispatchMessage(&msg);
    }
}

void SessionTest::RunFor(std::uint64_t ms) {
    const std::uint64_t end = backend->NowMs() + ms;
    const UINT_PTR stop = SetTimer(testForm->Handle(), 0x7F00, static_cast<UINT>(ms), nullptr);
    ASSERT_NE(stop, 0u);
    MSG msg;
    for (int guard = 0; backend->NowMs() < end || PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); ++guard) {
        ASSERT_LT(guard, 100'000) << "virtual time does not advance";
        if (!GetMessage(&msg, nullptr, 0, 0)) break;
        if (msg.message == WM_TIMER && msg.hwnd == testForm->Handle() && msg.wParam == stop) {
            KillTimer(testForm->Handle(), stop);
            continue;
        }
        DispatchMessage(&msg);
    }
    Drain();
}

HWND SessionTest::Make(Recorder& procedure, RECT rect, HWND parent, bool visible) {
    WindowParams params;
    params.parent = parent;
    params.procedure = &procedure;
    params.rect = rect;
    params.visible = visible;
    const HWND hwnd = CreateWindowHandle(params);
    made.push_back(hwnd);
    return hwnd;
}

BackendEvent SessionTest::KeyEvent(int virtualKey, bool pressed, bool shift, bool alt) {
    return KeyEventTo(GetActiveWindow(), virtualKey, pressed, shift, alt);
}

void SessionTest::Click(HWND top, int x, int y) {
    Input(Mouse(BackendEvent::Kind::MouseDown, top, x, y));
    Input(Mouse(BackendEvent::Kind::MouseUp, top, x, y));
}

void SessionTest::Press(int virtualKey, bool shift, bool alt) {
    Input(KeyEvent(virtualKey, true, shift, alt));
    Input(KeyEvent(virtualKey, false, shift, alt));
}

void SessionTest::Show() {
    testForm->Show();
    Drain();
}

POINT SessionTest::OnForm(const TControl* control, int x, int y) {
    for (const TControl* c = control; c && c->Parent(); c = c->Parent()) {
        x += c->Left();
        y += c->Top();
    }
    return POINT{x, y};
}

void SessionTest::Send(BackendEvent e) {
    e.window = testForm->Handle();
    backend->Schedule(backend->NowMs(), e);
    Drain();
}

void SessionTest::MouseOn(BackendEvent::Kind kind, const TControl* control, int x, int y, bool shift) {
    const POINT p = OnForm(control, x, y);
    BackendEvent e = Mouse(kind, nullptr, p.x, p.y);
    e.shift = shift;
    Send(e);
}

void SessionTest::Click(const TControl* control, int x, int y, bool shift) {
    MouseOn(BackendEvent::Kind::MouseMove, control, x, y, shift);
    MouseOn(BackendEvent::Kind::MouseDown, control, x, y, shift);
    MouseOn(BackendEvent::Kind::MouseUp, control, x, y, shift);
}

void SessionTest::Key(int virtualKey, bool shift) {
    Send(KeyEventTo(nullptr, virtualKey, true, shift));
    Send(KeyEventTo(nullptr, virtualKey, false, shift));
}

void SessionTest::Type(const std::string& text) {
    BackendEvent e;
    e.kind = BackendEvent::Kind::Text;
    e.text = text;
    Send(e);
}

int SessionTest::CountPixels(const TControl* control, std::uint32_t rgb) const {
    int count = 0;
    for (int y = 0; y < control->Height(); ++y)
        for (int x = 0; x < control->Width(); ++x) {
            const POINT p = OnForm(control, x, y);
            if (Pixel(p.x, p.y) == rgb) ++count;
        }
    return count;
}

int SessionTest::CountDarkPixels(const TControl* control) const {
    int count = 0;
    for (int y = 0; y < control->Height(); ++y)
        for (int x = 0; x < control->Width(); ++x) {
            const POINT p = OnForm(control, x, y);
            const std::uint32_t c = Pixel(p.x, p.y);
            if (((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60) ++count;
        }
    return count;
}
