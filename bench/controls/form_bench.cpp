// Building a real form from its description: the start dialog, eleven
// components with a 150 x 150 picture, three glyphs and an icon. Goal:
// under 2 ms to construct; showing and painting it measured beside it.
#include <benchmark/benchmark.h>

#include "forms/MainWindow.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/forms/classlibrary.h"

namespace {

void ConstructStartDialog(benchmark::State& state) {
    const TClassLibrary library(std::make_unique<HeadlessBackend>());
    for (auto _ : state) {
        TMainWnd form(nullptr);
        benchmark::DoNotOptimize(form.BitBtn3);
    }
}
BENCHMARK(ConstructStartDialog)->Unit(benchmark::kMicrosecond);

void ConstructShowAndPaintStartDialog(benchmark::State& state) {
    const TClassLibrary library(std::make_unique<HeadlessBackend>());
    for (auto _ : state) {
        TMainWnd form(nullptr);
        form.Show();
        Application->ProcessMessages();
        benchmark::DoNotOptimize(GetBackingStore(form.Handle()));
    }
}
BENCHMARK(ConstructShowAndPaintStartDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
