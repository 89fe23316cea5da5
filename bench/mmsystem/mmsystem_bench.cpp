// Run with SDL_AUDIODRIVER=dummy (or a real device). Reports how long a
// sound takes to reach the device, how long "open" blocks, the peak
// memory once the soundfont is loaded, and how fast pieces at the reader's
// limits are synthesised.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/mmsystem/audiodevice.h"
#include "platform/mmsystem/midifile.h"
#include "platform/mmsystem/mmsystem.h"
#include "platform/mmsystem/sequencer.h"
#include "platform/windows/windowsystemobject.h"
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
    WindowSystem system(std::make_unique<HeadlessBackend>());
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

// Before any other soundfont is loaded: a window system's freed soundfont
// stays in the peak.
void BM_PeakMemoryWithSoundFont(benchmark::State& state) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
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

// The first open starts loading the soundfont; it must not wait for it.
void BM_OpenWhileSoundFontLoads(benchmark::State& state) {
    WindowSystem system(std::make_unique<HeadlessBackend>());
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

// Pieces at the reader's limits, rendered without a device: how many times
// faster than real time the synthesizer keeps up, and how long the block
// takes in which the player reads the piece (the audio lock is held then).
fixtures::Bytes PieceAtTheLimits(bool dense) {
    fixtures::Bytes events;
    std::size_t count = 0;
    std::uint32_t wait = 0;
    while (count + 2 * 16 * 31 < (dense ? 10 * kMaxEventsPerSecond : kMaxEvents)) {
        // A quarter of a second of 96 ticks a quarter at 120 bpm is 48 ticks.
        for (std::uint8_t on : {0x90, 0x80})
            for (std::uint8_t channel = 0; channel < 16; ++channel)
                for (std::uint8_t key = 40; key < 71; ++key) {
                    events.insert(events.end(), {static_cast<std::uint8_t>(wait), static_cast<std::uint8_t>(on | channel), key, 100});
                    wait = 0;
                    ++count;
                }
        wait = dense ? 48 : 120;
    }
    events.insert(events.end(), {0x60, 0xFF, 0x2F, 0x00});
    return fixtures::Join({fixtures::Header(0, 1, 96), fixtures::Track(events)});
}

void BM_RenderPieceAtTheLimits(benchmark::State& state) {
    const bool dense = state.range(0) == 1;
    const auto file = ReadMidiFile(PieceAtTheLimits(dense));
    Sequencer sequencer(nullptr);
    if (!file || !sequencer.Prepare()) {
        state.SkipWithError(file ? "no soundfont" : "the piece was refused");
        return;
    }
    std::vector<std::int16_t> block(2 * AudioDevice::kBufferFrames);
    constexpr int kSeconds = 5;
    for (auto _ : state) {
        Sequencer::Piece piece;
        piece.smf = file->smf;
        piece.endTick = file->lastTick;
        piece.ended = [](bool) {};
        sequencer.Add(piece);
        sequencer.Start(piece, 0);
        const auto start = Clock::now();
        sequencer.Render(block.data(), AudioDevice::kBufferFrames);
        state.counters["first_block_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        for (int frames = AudioDevice::kBufferFrames; frames < kSeconds * AudioDevice::kRate; frames += AudioDevice::kBufferFrames)
            sequencer.Render(block.data(), AudioDevice::kBufferFrames);
        state.counters["times_real_time"] = kSeconds / std::chrono::duration<double>(Clock::now() - start).count();
        sequencer.Remove(piece);
    }
    state.counters["events"] = static_cast<double>(file->events);
}
BENCHMARK(BM_RenderPieceAtTheLimits)->Arg(0)->Arg(1)->ArgName("dense")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
