// What presenting costs at the desktop's scale 2 against scale 1, beside a
// bare SDL2 program doing the same: at scale 1 it copies the changed rows
// into its window surface, at scale 2 it enlarges them there with SDL's own
// scaled blit. Both then update those rectangles. Needs an X display with
// room for a doubled 632 x 453 window, and a client that keeps the server
// from resetting between runs (a window manager); run with
// --benchmark_repetitions and random interleaving to pair the two by repetition.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/system/exception.h"
#include "platform/windows/region.h"
#include "platform/windows/surface.h"

namespace {

constexpr int kWidth = 632;
constexpr int kHeight = 453;
// A tick at speed 5: the hamster's old place and its new one.
constexpr RECT kOldPlace{347, 31, 447, 108};
constexpr RECT kNewPlace{120, 260, 220, 337};

PixelSurface Picture() {
    PixelSurface store;
    store.Resize(kWidth, kHeight);
    for (std::size_t i = 0; i < store.pixels.size(); ++i) store.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    return store;
}

Region Changed(bool wholeWindow) {
    if (wholeWindow) return Region(RECT{0, 0, kWidth, kHeight});
    Region region(kOldPlace);
    region.Union(kNewPlace);
    return region;
}

void Present(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    std::unique_ptr<Backend> backend;
    try {
        backend = CreateSdlBackend("present benchmark", SIZE{kWidth, kHeight});
    } catch (const System::Exception& e) {
        state.SkipWithError(e.Message().c_str());
        return;
    }
    SDL_Rect screen{};
    SDL_GetDisplayBounds(0, &screen);
    if (backend->ScreenSize().cx != screen.w / scale) {
        state.SkipWithError("the screen has no room for the window at this scale");
        return;
    }
    // The backend only keys its windows by handle.
    int anchor = 0;
    const HWND window = reinterpret_cast<HWND>(&anchor);
    WindowParams params;
    params.rect = RECT{0, 0, kWidth, kHeight};
    backend->CreateNative(window, params);
    backend->ShowNative(window, SW_SHOW);
    const PixelSurface store = Picture();
    const Region changed = Changed(state.range(1) != 0);
    backend->Present(window, store, Region(RECT{0, 0, kWidth, kHeight}));
    for (auto _ : state) backend->Present(window, store, changed);
    backend->DestroyNative(window);
}

void BarePresent(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("bare present", 0, 0, kWidth * scale, kHeight * scale, SDL_WINDOW_SHOWN);
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    PixelSurface store = Picture();
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(store.pixels.data(), kWidth, kHeight, 32, kWidth * 4,
                                                             SDL_PIXELFORMAT_XRGB8888);
    if (!target || !source) {
        state.SkipWithError(SDL_GetError());
    } else {
        const Region changed = Changed(state.range(1) != 0);
        std::vector<SDL_Rect> rects;
        for (const RECT& r : changed.Rects()) rects.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
        std::vector<SDL_Rect> shown(rects.size());
        for (auto _ : state) {
            for (std::size_t i = 0; i < rects.size(); ++i) {
                SDL_Rect from = rects[i];
                shown[i] = SDL_Rect{from.x * scale, from.y * scale, from.w * scale, from.h * scale};
                if (scale == 1)
                    SDL_BlitSurface(source, &from, target, &shown[i]);
                else
                    SDL_BlitScaled(source, &from, target, &shown[i]);
            }
            SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
        }
    }
    if (source) SDL_FreeSurface(source);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Arguments: scale, whole window (1) or a tick's two places (0).
BENCHMARK(Present)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"scale", "whole"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BarePresent)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"scale", "whole"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
