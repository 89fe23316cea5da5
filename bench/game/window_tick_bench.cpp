// A tick as a player's desktop sees it, beside a bare SDL2 program's: from
// the end of the wait the timer ends to the start of the next wait, in a
// real window, so that what is drawn has been sent to the X server (SDL
// also waits until the server has taken it). The game runs its own loop on
// the SDL backend; the bare program restores the sprite's old place, blits
// it anew and updates their bounding box. Wall and processor time of the GUI
// thread, the present's share of it, the thread's processor time over the
// whole run by tick (the waits included: whatever wakes them counts), and
// the pixels presented.
// Needs an X display (no window manager needed) and SDL_AUDIODRIVER=dummy or
// a device; run where there is no Music.rmi, with --benchmark_repetitions
// and random interleaving to pair the two by repetition.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>

#include "bench/baseline/bare_scene.h"
#include "forms/gameclasses.h"
#include "forms/GameWindow.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/controls/timer.h"
#include "platform/forms/classlibrary.h"
#include "platform/system/exception.h"
#include "platform/windows/region.h"

namespace {

constexpr int kTicks = 33;
constexpr int kSpeed = 10;   // a tick every 100 ms
constexpr Uint32 kTickMs = 100;

// Wall and GUI-thread processor time since it was made.
class Stopwatch {
public:
    Stopwatch() : FWall(std::chrono::steady_clock::now()), FCpu(ThreadCpu()) {}
    double WallSeconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - FWall).count(); }
    double CpuSeconds() const { return ThreadCpu() - FCpu; }

private:
    static double ThreadCpu() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point FWall;
    double FCpu;
};

struct TickTotals {
    int ticks = 0;
    double cpuSeconds = 0;
    double presentCpuSeconds = 0;
    std::optional<Stopwatch> run;   // from the first tick on
    double runCpuSeconds = 0;       // to the last
    long long pixels = 0;

    void Ended() { runCpuSeconds = run ? run->CpuSeconds() : 0; }

    void Report(benchmark::State& state) const {
        if (!ticks) return;
        state.counters["cpu_us"] = cpuSeconds * 1e6 / ticks;
        state.counters["present_cpu_us"] = presentCpuSeconds * 1e6 / ticks;
        state.counters["run_cpu_us"] = runCpuSeconds * 1e6 / ticks;
        state.counters["presented_px"] = static_cast<double>(pixels) / ticks;
    }
};

// The SDL backend as the game uses it, watched: a wait ends a tick that
// began when the wait before it ended.
class WatchedBackend final : public Backend {
public:
    WatchedBackend(std::unique_ptr<Backend> inner, benchmark::State& state, TickTotals& totals)
        : FInner(std::move(inner)), FState(state), FTotals(totals) {}

    void Ticked() {
        FTicked = true;
        if (!FTotals.run) FTotals.run.emplace();
    }

    void Attach(EventSink* sink) override { FInner->Attach(sink); }
    void CreateNative(HWND window, const WindowParams& params) override { FInner->CreateNative(window, params); }
    void DestroyNative(HWND window) override { FInner->DestroyNative(window); }
    void ShowNative(HWND window, int showCommand) override { FInner->ShowNative(window, showCommand); }
    void MoveNative(HWND window, const RECT& clientOnScreen) override { FInner->MoveNative(window, clientOnScreen); }
    void SetTitle(HWND window, const std::string& utf8) override { FInner->SetTitle(window, utf8); }
    void SetIcon(HWND window, const PixelSurface* icon) override { FInner->SetIcon(window, icon); }
    void SetCursor(HWND window, HCURSOR cursor) override { FInner->SetCursor(window, cursor); }
    void Raise(HWND window) override { FInner->Raise(window); }
    void SetOwner(HWND window, HWND owner, bool modal) override { FInner->SetOwner(window, owner, modal); }
    void Present(HWND window, const PixelSurface& store, const Region& damage) override {
        const Stopwatch present;
        FInner->Present(window, store, damage);
        if (!FTicked) return;
        FPixels += damage.Area();
        FTotals.presentCpuSeconds += present.CpuSeconds();
    }
    void Pump(std::optional<std::uint64_t> waitUntilMs) override {
        if (waitUntilMs && FTicked) {
            FState.SetIterationTime(FSince->WallSeconds());
            FTotals.cpuSeconds += FSince->CpuSeconds();
            FTotals.pixels += FPixels;
            ++FTotals.ticks;
            FTicked = false;
            FPixels = 0;
        }
        FInner->Pump(waitUntilMs);
        if (waitUntilMs) FSince.emplace();
    }
    void Wake() override { FInner->Wake(); }
    std::uint64_t NowMs() override { return FInner->NowMs(); }
    SIZE ScreenSize() override { return FInner->ScreenSize(); }
    RECT FrameExtents(HWND window) override { return FInner->FrameExtents(window); }

private:
    std::unique_ptr<Backend> FInner;
    benchmark::State& FState;
    TickTotals& FTotals;
    std::optional<Stopwatch> FSince{std::in_place};
    bool FTicked = false;
    long long FPixels = 0;
};

void WindowTick(benchmark::State& state) {
    TickTotals totals;
    WatchedBackend* watched = nullptr;
    std::unique_ptr<TClassLibrary> library;
    try {
        auto backend = std::make_unique<WatchedBackend>(CreateSdlBackend("tick benchmark", SIZE{632, 453}), state, totals);
        watched = backend.get();
        library = std::make_unique<TClassLibrary>(std::move(backend));
    } catch (const System::Exception& e) {
        state.SkipWithError(e.Message().c_str());
        return;
    }
    RegisterGameClasses();
    auto game = std::make_unique<TGameWnd>(nullptr);
    // The game's own loop drives the benchmark: each tick is one iteration.
    game->Timer1->OnTimer = [&](System::TObject* sender) {
        if (!state.KeepRunning()) {
            totals.Ended();
            game->Close();
            return;
        }
        watched->Ticked();
        game->Timer1Timer(sender);
    };
    game->RunGame(1, kSpeed);
    game.reset();
    totals.Report(state);
}
BENCHMARK(WindowTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kTicks);

void BareWindowTick(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bare tick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 632, 453, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        state.SkipWithError(SDL_GetError());
    } else {
        BareScene scene(surface->pixels, surface->pitch, 632, 453);
        scene.Paint();
        SDL_UpdateWindowSurface(window);
        TickTotals totals;
        Uint64 next = SDL_GetTicks64() + kTickMs;
        totals.run.emplace();
        for (auto _ : state) {
            // Its loop: events until the tick is due, then the tick.
            SDL_Event event;
            for (Uint64 now = SDL_GetTicks64(); now < next; now = SDL_GetTicks64())
                SDL_WaitEventTimeout(&event, static_cast<int>(next - now));
            const Stopwatch tick;
            const BareScene::Area changed = scene.Tick();
            const SDL_Rect rect{changed.x, changed.y, changed.w, changed.h};
            const Stopwatch present;
            SDL_UpdateWindowSurfaceRects(window, &rect, 1);
            totals.presentCpuSeconds += present.CpuSeconds();
            state.SetIterationTime(tick.WallSeconds());
            totals.cpuSeconds += tick.CpuSeconds();
            totals.pixels += static_cast<long long>(changed.w) * changed.h;
            ++totals.ticks;
            next += kTickMs;
        }
        totals.Ended();
        totals.Report(state);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BareWindowTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kTicks);

}  // namespace

BENCHMARK_MAIN();
