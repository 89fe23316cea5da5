// The game window's own costs, on the headless backend with the real form:
// a release on the hamster's silhouette to the hit sound's request and to its
// first non-silent sample at the audio device, and what a shot presents. Run with SDL_AUDIODRIVER=dummy (or a real device) in a folder
// without Music.rmi: the music would fill the output before the hit sound.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>

#include "bench/baseline/first_sound.h"
#include "forms/gameclasses.h"
#include "forms/GameWindow.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/controls/timer.h"
#include "platform/forms/classlibrary.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/color.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/mmsystem/observer.h"
#include "platform/windows/resources.h"
#include "platform/windows/window.h"
#include "tests/e2e/silhouette.h"

// The game window's friend: reads where the hamster stands.
struct TGameWndInspector {
    static POINT Hamster(const TGameWnd& game) { return {game.FHamsterX, game.FHamsterY}; }
};

namespace {

using Clock = first_sound::Clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::unique_ptr<TClassLibrary> HeadlessLibrary(HeadlessBackend** backend = nullptr) {
    auto headless = std::make_unique<HeadlessBackend>();
    // Thousands of ticks pass in virtual time; a real wait of 10 s means a hang.
    headless->SetLimits({.virtualMs = 1'000'000'000, .waits = 100'000'000, .realWaitMs = 10'000});
    if (backend) *backend = headless.get();
    auto library = std::make_unique<TClassLibrary>(std::move(headless));
    RegisterGameClasses();
    return library;
}

long long Presented(HeadlessBackend& backend, TGameWnd& game) {
    const HeadlessBackend::NativeWindow* native = backend.Native(game.Handle());
    return native ? native->presentedPixels : 0;
}

void BM_ReleaseToHitSound(benchmark::State& state) {
    if (std::filesystem::exists("Music.rmi")) {
        state.SkipWithError("run where there is no Music.rmi: the music would fill the output before the hit sound");
        return;
    }
    const std::optional<POINT> silhouette = OnSilhouette();
    if (!silhouette) {
        state.SkipWithError("the hamster's mask has no silhouette");
        return;
    }
    const POINT aim = *silhouette;
    HeadlessBackend* headless = nullptr;
    const auto library = HeadlessLibrary(&headless);
    HeadlessBackend& backend = *headless;
    auto game = std::make_unique<TGameWnd>(nullptr);

    enum Stage { Aim, Pressed, Released, Requested } stage = Aim;
    bool warm = false;   // the first shot opens the audio device and is not counted
    POINT lastShot{0, 0};
    Clock::time_point released, requested;
    double requestedSeconds = 0;

    auto input = [&](BackendEvent::Kind kind) {
        BackendEvent event;
        event.kind = kind;
        event.window = game->Handle();
        event.x = lastShot.x + aim.x;
        event.y = lastShot.y + aim.y;
        event.button = 1;
        backend.Schedule(backend.NowMs(), event);
    };
    auto finish = [&](const char* error) {
        if (error) state.SkipWithError(error);
        stage = Aim;
        game->Close();
    };
    SetMultimediaObserver({.onCommand = nullptr, .onSound = [&](const char* image, UINT, BOOL) {
        if (stage != Released || !image) return;
        requested = Clock::now();
        stage = Requested;
    }});
    backend.SetWaitHook([&] {
        const POINT at = TGameWndInspector::Hamster(*game);
        switch (stage) {
        case Aim:
            if (!game->Visible() || (at.x == lastShot.x && at.y == lastShot.y)) return;
            if (warm && !state.KeepRunning()) return finish(nullptr);
            lastShot = at;
            input(BackendEvent::Kind::MouseMove);
            input(BackendEvent::Kind::MouseDown);
            stage = Pressed;
            return;
        case Pressed:
            sndPlaySoundA(nullptr, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));   // the device has paused
            if (warm) first_sound::Arm();
            released = Clock::now();
            input(BackendEvent::Kind::MouseUp);
            stage = Released;
            return;
        case Released:
            return finish("the release was not scored as a hit");
        case Requested:
            if (!warm) {
                warm = true;
                first_sound::Install();
                stage = Aim;
                return;
            }
            const auto heard = first_sound::Wait(std::chrono::seconds(2));
            if (!heard) return finish("no sound reached the device (is there an audio driver?)");
            requestedSeconds += Seconds(requested - released);
            state.SetIterationTime(Seconds(*heard - released));
            stage = Aim;
            return;
        }
    });
    game->RunGame(1'000'000, 5);
    backend.SetWaitHook(nullptr);
    SetMultimediaObserver({});
    first_sound::Uninstall();
    sndPlaySoundA(nullptr, 0);
    state.counters["requested_ms"] = benchmark::Counter(requestedSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReleaseToHitSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A shot, hit and miss in turn: from the release to the queue running empty,
// and the pixels presented meanwhile.
void BM_ShotPresented(benchmark::State& state) {
    const std::optional<POINT> silhouette = OnSilhouette();
    if (!silhouette) {
        state.SkipWithError("the hamster's mask has no silhouette");
        return;
    }
    HeadlessBackend* headless = nullptr;
    const auto library = HeadlessLibrary(&headless);
    HeadlessBackend& backend = *headless;
    auto game = std::make_unique<TGameWnd>(nullptr);
    bool aimed = false, hit = false;
    int hits = 0, misses = 0;
    long long before = 0, hitPixels = 0, missPixels = 0;
    Clock::time_point released;
    SetMultimediaObserver({});   // the shots' sounds are only requested here
    backend.SetWaitHook([&] {
        if (!game->Visible()) return;
        if (aimed) {
            state.SetIterationTime(Seconds(Clock::now() - released));
            (hit ? hitPixels : missPixels) += Presented(backend, *game) - before;
            ++(hit ? hits : misses);
            aimed = false;
        }
        if (!state.KeepRunning()) {
            game->Close();
            return;
        }
        const POINT at = TGameWndInspector::Hamster(*game);
        hit = !hit;
        // A miss well away from the hamster's rectangle.
        const POINT aim = hit ? POINT{at.x + silhouette->x, at.y + silhouette->y}
                              : POINT{at.x > 316 ? 5 : 620, at.y > 226 ? 5 : 440};
        for (const auto kind : {BackendEvent::Kind::MouseMove, BackendEvent::Kind::MouseDown, BackendEvent::Kind::MouseUp}) {
            BackendEvent event;
            event.kind = kind;
            event.window = game->Handle();
            event.x = aim.x;
            event.y = aim.y;
            event.button = 1;
            backend.Schedule(backend.NowMs(), event);
        }
        before = Presented(backend, *game);
        released = Clock::now();
        aimed = true;
    });
    const int scored = game->RunGame(1'000'000, 5);
    backend.SetWaitHook(nullptr);
    sndPlaySoundA(nullptr, 0);
    if (scored != hits) state.SkipWithError("not every shot on the silhouette was scored as a hit");
    state.counters["hit_px"] = hits ? static_cast<double>(hitPixels) / hits : 0;
    state.counters["miss_px"] = misses ? static_cast<double>(missPixels) / misses : 0;
}
BENCHMARK(BM_ShotPresented)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
