#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/graphics/bitmap.h"

namespace {

void Fill(TBitmap& b, int w, int h, std::uint32_t seed) {
    b.SetSize(w, h);
    for (auto& p : b.Surface().pixels) p = (seed = seed * 1664525u + 1013904223u) & 0x00FFFFFF;
}

// Mask, sprite and scratch through four copies, as a jump draws the sprite.
void Composite100x77(benchmark::State& state) {
    TBitmap scene, mask, sprite, work;
    Fill(scene, 632, 453, 1);
    Fill(mask, 100, 77, 2);
    Fill(sprite, 100, 77, 3);
    work.SetHeight(77);
    work.SetWidth(100);
    const RECT at{347, 31, 447, 108}, picture{0, 0, 100, 77};
    for (auto _ : state) {
        work.Canvas()->SetCopyMode(cmSrcCopy);
        work.Canvas()->CopyRect(picture, *scene.Canvas(), at);
        work.Canvas()->SetCopyMode(cmSrcAnd);
        work.Canvas()->CopyRect(picture, *mask.Canvas(), picture);
        work.Canvas()->SetCopyMode(cmSrcInvert);
        work.Canvas()->CopyRect(picture, *sprite.Canvas(), picture);
        scene.Canvas()->CopyRect(at, *work.Canvas(), picture);
        benchmark::DoNotOptimize(scene.Surface().pixels.data());
    }
}
BENCHMARK(Composite100x77);

void FullCopyRect632x453(benchmark::State& state) {
    TBitmap from, to;
    Fill(from, 653, 453, 4);
    to.SetSize(632, 453);
    const RECT client{0, 0, 632, 453};
    for (auto _ : state) {
        to.Canvas()->CopyRect(client, *from.Canvas(), client);
        benchmark::DoNotOptimize(to.Surface().pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * 632 * 453 * 4);
}
BENCHMARK(FullCopyRect632x453);

// The same bytes with one memcpy: the floor for the copy above.
void PlainMemcpy632x453(benchmark::State& state) {
    std::vector<std::uint32_t> from(632 * 453, 7), to(632 * 453);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof to[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 632 * 453 * 4);
}
BENCHMARK(PlainMemcpy632x453);

void DrawLabel(benchmark::State& state) {
    TBitmap b;
    b.SetSize(200, 20);
    b.Canvas()->Brush()->Color = clBtnFace;
    for (auto _ : state) {
        b.Canvas()->TextOut(2, 2, "Sch\xFCsse: 10");
        benchmark::DoNotOptimize(b.Surface().pixels.data());
    }
}
BENCHMARK(DrawLabel);

}  // namespace
