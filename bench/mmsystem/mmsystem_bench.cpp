// Run with SDL_AUDIODRIVER=dummy (or a real device). Reports how long a
// sound takes to reach the device, how long "open" blocks, and the peak
// memory once the soundfont is loaded.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mmsystem/mmsystem.h"
#include "tests/mmsystem/fixtures.h"
#include "tests/mmsystem/tempfile.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FirstSound {
    std::mutex mutex;
    std::condition_variable heard;
    bool armed = false;
    Clock::time_point at;
};
FirstSound gFirst;

// Sees every buffer after mixing, just before the device gets it.
void PostMix(void*, Uint8* stream, int bytes) {
    std::lock_guard guard(gFirst.mutex);
    if (!gFirst.armed) return;
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    for (int i = 0; i < bytes / 2; ++i)
        if (samples[i] != 0) {
            gFirst.armed = false;
            gFirst.at = Clock::now();
            gFirst.heard.notify_all();
            return;
        }
}

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void BM_AsyncSoundToDevice(benchmark::State& state) {
    const auto wave = fixtures::Wave(2, 44100, 16, 200);
    const char* image = reinterpret_cast<const char*>(wave.data());
    sndPlaySoundA(image, SND_MEMORY | SND_ASYNC);   // opens the device
    sndPlaySoundA(nullptr, SND_MEMORY);
    Mix_SetPostMix(&PostMix, nullptr);
    for (auto _ : state) {
        sndPlaySoundA(nullptr, SND_MEMORY);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));   // let the device pause
        std::unique_lock guard(gFirst.mutex);
        gFirst.armed = true;
        guard.unlock();
        const auto start = Clock::now();
        sndPlaySoundA(image, SND_MEMORY | SND_ASYNC);
        guard.lock();
        if (!gFirst.heard.wait_for(guard, std::chrono::seconds(2), [] { return !gFirst.armed; })) {
            state.SkipWithError("no sound reached the device");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(gFirst.at - start).count());
    }
    Mix_SetPostMix(nullptr, nullptr);
    sndPlaySoundA(nullptr, SND_MEMORY);
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_AsyncSoundToDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The first open starts loading the soundfont; it must not wait for it.
void BM_OpenWhileSoundFontLoads(benchmark::State& state) {
    const TempFile music("bench.rmi", fixtures::Rmid(fixtures::Smf(8)));
    const std::string open = "open \"" + music.Path() + "\" alias Background";
    bool first = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        const MCIERROR error = mciSendString(open.c_str(), nullptr, 0, nullptr);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (error) {
            state.SkipWithError("open failed");
            break;
        }
        if (first) state.counters["first_open_ms"] = seconds * 1000;
        first = false;
        mciSendString("close Background", nullptr, 0, nullptr);
    }
}
BENCHMARK(BM_OpenWhileSoundFontLoads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PeakMemoryWithSoundFont(benchmark::State& state) {
    state.counters["before_kB"] = static_cast<double>(PeakKilobytes());
    const TempFile music("peak.rmi", fixtures::Rmid(fixtures::Smf(8)));
    mciSendString(("open \"" + music.Path() + "\" alias Peak").c_str(), nullptr, 0, nullptr);
    for (auto _ : state) {
        mciSendString("play Peak from 0", nullptr, 0, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        mciSendString("stop Peak", nullptr, 0, nullptr);
    }
    state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
    mciSendString("close Peak", nullptr, 0, nullptr);
}
BENCHMARK(BM_PeakMemoryWithSoundFont)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
