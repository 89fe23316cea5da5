// The in-process figure of a bare SDL program, beside the game's: a mouse
// release through SDL's event queue to the wave's first non-silent sample. Run with SDL_AUDIODRIVER=dummy or a
// real device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "bench/baseline/bare_scene.h"
#include "bench/baseline/first_sound.h"

namespace {

constexpr int kWidth = 632;
constexpr int kHeight = 453;

void BM_BareReleaseToSound(benchmark::State& state) {
    if (SDL_Init(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) {
        state.SkipWithError("no audio device");
        SDL_Quit();
        return;
    }
    std::vector<std::int16_t> samples = BareWave();
    Mix_Chunk* wave = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), static_cast<Uint32>(samples.size() * 2));
    first_sound::Install();
    std::vector<std::uint32_t> window(kWidth * kHeight);
    BareScene scene(window.data(), kWidth * 4, kWidth, kHeight);
    scene.Paint();
    double requestedSeconds = 0;
    for (auto _ : state) {
        Mix_HaltChannel(-1);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));   // the last wave has left the mixer
        first_sound::Arm();
        const BareScene::Area sprite = scene.Sprite();
        SDL_Event release{};
        release.type = SDL_MOUSEBUTTONUP;
        release.button.button = SDL_BUTTON_LEFT;
        release.button.x = sprite.x + sprite.w / 2;
        release.button.y = sprite.y + sprite.h / 2;
        const auto start = first_sound::Clock::now();
        SDL_PushEvent(&release);
        SDL_Event event;
        do SDL_WaitEvent(&event);
        while (event.type != SDL_MOUSEBUTTONUP);
        BareScene::Area changed{};
        if (!scene.Shoot(event.button.x, event.button.y, changed)) {
            state.SkipWithError("the release missed the sprite");
            break;
        }
        Mix_PlayChannel(-1, wave, 0);
        const auto requested = first_sound::Clock::now();
        const auto heard = first_sound::Wait(std::chrono::seconds(2));
        if (!heard) {
            state.SkipWithError("no sound reached the device");
            break;
        }
        requestedSeconds += std::chrono::duration<double>(requested - start).count();
        state.SetIterationTime(std::chrono::duration<double>(*heard - start).count());
    }
    state.counters["requested_ms"] = benchmark::Counter(requestedSeconds * 1000, benchmark::Counter::kAvgIterations);
    first_sound::Uninstall();
    Mix_HaltChannel(-1);
    Mix_FreeChunk(wave);
    Mix_CloseAudio();
    SDL_Quit();
}
BENCHMARK(BM_BareReleaseToSound)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
