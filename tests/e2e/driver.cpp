#include "driver.h"

#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "app/winmain.h"
#include "forms/MainWindow.h"
#include "forms/Sieger.h"
#include "platform/controls/label.h"
#include "platform/controls/wincontrol.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/forms/application.h"
#include "platform/windows/resources.h"
#include "platform/windows/window.h"
#include "tests/support/events.h"

namespace {
constexpr std::size_t kMaxCommands = 100'000;
}  // namespace

void GameTest::SetUp() {
    SessionTest::SetUp();
    // The program's global form pointer, as a new process has it (an earlier
    // test's start dialog is gone with its window system).
    MainWnd = nullptr;
    // A whole game takes well under a virtual hour; a loop that never ends fails.
    backend->SetLimits({.virtualMs = 600'000, .waits = 200'000, .realWaitMs = 10'000});
    backend->SetWaitHook([this] { OnWait(); });
    SetMultimediaObserver({
        .onCommand = [this](const char* command, MCIERROR result) {
            commands.emplace_back(command);
            results.push_back(result);
            // Posted messages never wait, so the backend's bounds cannot see
            // a game that replays its music without end. Thrown once: the
            // program's unwinding may send commands of its own, and every
            // wait after fails anyway.
            if (commands.size() == kMaxCommands + 1)
                backend->Fail("more than " + std::to_string(kMaxCommands) + " MCI commands; a loop that never ends?");
        },
        .onSound = [this](const char* image, UINT flags, BOOL result) {
            sounds.push_back({SoundName(image), flags, backend->NowMs(), Hamster(), result});
        },
    });
}

void GameTest::TearDown() {
    SetMultimediaObserver({});
    SessionTest::TearDown();
}

void GameTest::Then(std::function<bool()> ready, std::function<void()> act) {
    FSteps.push_back({std::move(ready), std::move(act)});
}

void GameTest::RunProgram(int exitCode) {
    // On a thread of its own, the program starts as a new process would:
    // its never-seeded generator of places is the thread's.
    int got = -1;
    std::exception_ptr failure;
    std::thread program([&got, &failure] {
        try {
            got = WinMain(HInstance, nullptr, nullptr, 0);
        } catch (...) {
            failure = std::current_exception();   // a bound of the backend: the test fails, not the binary
        }
    });
    program.join();
    if (failure) std::rethrow_exception(failure);
    EXPECT_EQ(got, exitCode);
    EXPECT_TRUE(FSteps.empty()) << FSteps.size() << " steps never ran";
}

void GameTest::OnWait() {
    const POINT now = Hamster();
    if (Game() != FLastGame) {
        FLastGame = Game();
        FLastSeen = {0, 0};
    }
    if (Game() && (now.x != FLastSeen.x || now.y != FLastSeen.y)) {
        jumps.push_back(now);
        jumpTimes.push_back(backend->NowMs());
        FLastSeen = now;
        // Every jump reaches the desktop by the time the program waits.
        const HWND window = Game()->Handle();
        if (IsWindowVisible(window) && !IsIconic(window)) {
            EXPECT_EQ(NotShown(window, now, "Hamster", "HamsterInv"), 0)
                << "jump " << jumps.size() << " to " << now.x << "," << now.y << " is not on the screen";
        }
    }
    if (!FSteps.empty() && FSteps.front().ready()) {
        auto act = std::move(FSteps.front().act);
        FSteps.pop_front();
        act();
    }
}

std::string GameTest::SoundName(const char* image) const {
    if (!image) return "";
    // A wave image is as long as its RIFF header says.
    std::uint32_t riffSize = 0;
    std::memcpy(&riffSize, image + 4, sizeof riffSize);
    for (const char* name : {"Schuss", "TreffSchuss", "Sieger"}) {
        const ResourceData data = FindModuleResource(HInstance, "WAVEFILE", name);
        if (data.found && data.bytes.size() == riffSize + 8u &&
            std::memcmp(image, data.bytes.data(), data.bytes.size()) == 0)
            return name;
    }
    return "?";
}

void GameTest::ClickAt(HWND topLevel, int x, int y, int button, bool shift, std::uint64_t delayMs) {
    const std::uint64_t at = backend->NowMs() + delayMs;
    for (const auto kind : {BackendEvent::Kind::MouseMove, BackendEvent::Kind::MouseDown, BackendEvent::Kind::MouseUp}) {
        BackendEvent event = Mouse(kind, topLevel, x, y, button);
        event.shift = shift;
        backend->Schedule(at, event);
    }
}

void GameTest::Click(TControl* control, int button, std::uint64_t delayMs) {
    // Left and Top are in the parent's client area; the form's client area is the window's.
    POINT at{control->Width() / 2, control->Height() / 2};
    TControl* form = control;
    for (; form->Parent(); form = form->Parent()) {
        at.x += form->Left();
        at.y += form->Top();
    }
    ClickAt(static_cast<TWinControl*>(form)->Handle(), at.x, at.y, button, false, delayMs);
}

void GameTest::Key(HWND topLevel, int virtualKey) { PressKey(*backend, topLevel, virtualKey); }

void GameTest::CloseRequest(HWND topLevel) { backend->Schedule(backend->NowMs(), CloseRequestEvent(topLevel)); }

TGameWnd* GameTest::Game() const {
    if (!MainWnd) return nullptr;
    for (int i = MainWnd->ComponentCount() - 1; i >= 0; --i)
        if (auto* game = dynamic_cast<TGameWnd*>(MainWnd->Components(i))) return game;
    return nullptr;
}

POINT GameTest::Hamster() const {
    const TGameWnd* game = Game();
    if (!game) return {0, 0};
    return {TGameWndInspector::HamsterX(*game), TGameWndInspector::HamsterY(*game)};
}

bool GameTest::StartDialogShown() const { return MainWnd && MainWnd->Visible(); }

TSiegerWnd* GameTest::Results() const {
    if (!MainWnd) return nullptr;
    for (int i = MainWnd->ComponentCount() - 1; i >= 0; --i)
        if (auto* dialog = dynamic_cast<TSiegerWnd*>(MainWnd->Components(i))) return dialog;
    return nullptr;
}

int GameTest::NotShown(HWND topLevel, POINT place, const char* picture, const char* mask) const {
    TBitmap sprite, silhouette;
    sprite.LoadFromResourceName(HInstance, picture);
    silhouette.LoadFromResourceName(HInstance, mask);
    int missing = 0;
    for (int y = 0; y < silhouette.Height(); ++y)
        for (int x = 0; x < silhouette.Width(); ++x)
            if (silhouette.Canvas()->Pixels(x, y) == clBlack)
                missing += backend->ScreenPixel(topLevel, place.x + x, place.y + y) != ColorToPixel(sprite.Canvas()->Pixels(x, y));
    return missing;
}

int GameTest::DiffersFromText(TLabel* label, const System::AnsiString& text) const {
    TBitmap expected;
    expected.SetSize(label->Width(), label->Height());
    TCanvas& canvas = *expected.Canvas();
    canvas.Brush()->Color = label->Color();
    canvas.FillRect(RECT{0, 0, label->Width(), label->Height()});
    canvas.Brush()->Style = bsClear;
    *canvas.Font() = label->Font();
    RECT box{0, 0, label->Width(), label->Height()};
    canvas.TextRect(box, text, tfLeft);
    TControl* form = label;
    while (form->Parent()) form = form->Parent();
    const HWND window = static_cast<TWinControl*>(form)->Handle();
    int differing = 0;
    for (int y = 0; y < label->Height(); ++y)
        for (int x = 0; x < label->Width(); ++x) {
            const POINT at = OnForm(label, x, y);
            differing += backend->ScreenPixel(window, at.x, at.y) != ColorToPixel(canvas.Pixels(x, y));
        }
    return differing;
}

const HeadlessBackend::NativeWindow* GameTest::Active() const {
    const HWND active = GetActiveWindow();
    return active ? backend->Native(active) : nullptr;
}
