// Building a real form from its description: the start dialog, eleven
// components with a 150 x 150 picture, three glyphs and an icon. Goal:
// under 2 ms to construct; showing and painting it measured beside it.
#include <benchmark/benchmark.h>

#include "forms/MainWindow.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/forms/application.h"

namespace {

void ConstructStartDialog(benchmark::State& state) {
    HeadlessBackend::Install();
    for (auto _ : state) {
        TMainWnd form(nullptr);
        benchmark::DoNotOptimize(form.BitBtn3);
    }
    SetBackend(nullptr);
}
BENCHMARK(ConstructStartDialog)->Unit(benchmark::kMicrosecond);

void ConstructShowAndPaintStartDialog(benchmark::State& state) {
    HeadlessBackend::Install();
    for (auto _ : state) {
        TMainWnd form(nullptr);
        form.Show();
        Application->ProcessMessages();
        benchmark::DoNotOptimize(GetBackingStore(form.Handle()));
    }
    SetBackend(nullptr);
}
BENCHMARK(ConstructShowAndPaintStartDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
