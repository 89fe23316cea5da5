// How much processor time a message loop uses while it only waits: 5 s of
// wall time with one 600 ms timer, measured with getrusage. Goal: under 1 %.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/windows/window.h"
#include "platform/windows/windowsystemobject.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int ticks = 0;

void IdleLoopWithOneTimer(benchmark::State& state) {
    const WindowSystem system(CreateSdlBackend("idle loop benchmark"));
    for (auto _ : state) {
        ticks = 0;
        const double cpuBefore = CpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        const UINT_PTR tick = SetTimer(nullptr, 0, 600, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
        const UINT_PTR end = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
        KillTimer(nullptr, tick);
        KillTimer(nullptr, end);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        const double cpu = CpuSeconds() - cpuBefore;
        state.SetIterationTime(wall);
        state.counters["cpu_ms"] = cpu * 1000;
        state.counters["cpu_share_pct"] = 100 * cpu / wall;
        state.counters["ticks"] = ticks;
    }
}
BENCHMARK(IdleLoopWithOneTimer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
