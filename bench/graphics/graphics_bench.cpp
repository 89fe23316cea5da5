#include <benchmark/benchmark.h>

#include <pixman.h>

#include <cstring>
#include <vector>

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

// The same four copies of the same rectangles, each row one memcpy: the floor for the composite.
void PlainMemcpyComposite100x77(benchmark::State& state) {
    std::vector<std::uint32_t> scene(632 * 453, 1), mask(100 * 77, 2), sprite(100 * 77, 3), work(100 * 77);
    const auto copy = [](std::uint32_t* to, int toStride, const std::uint32_t* from, int fromStride) {
        for (int y = 0; y < 77; ++y) std::memcpy(to + y * toStride, from + y * fromStride, 100 * sizeof *to);
    };
    std::uint32_t* at = scene.data() + 31 * 632 + 347;
    for (auto _ : state) {
        copy(work.data(), 100, at, 632);
        copy(work.data(), 100, mask.data(), 100);
        copy(work.data(), 100, sprite.data(), 100);
        copy(at, 632, work.data(), 100);
        benchmark::DoNotOptimize(scene.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainMemcpyComposite100x77);

// As many bytes in four plain memcpy calls, each of one contiguous block: the lowest floor.
void PlainMemcpyBlocks100x77(benchmark::State& state) {
    std::vector<std::uint32_t> a(100 * 77, 1), b(100 * 77, 2), c(100 * 77, 3), work(100 * 77);
    const std::size_t bytes = work.size() * sizeof work[0];
    for (auto _ : state) {
        std::memcpy(work.data(), a.data(), bytes);
        std::memcpy(work.data(), b.data(), bytes);
        std::memcpy(work.data(), c.data(), bytes);
        std::memcpy(a.data(), work.data(), bytes);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainMemcpyBlocks100x77);

void CopyRect100x77(benchmark::State& state) {
    TBitmap scene, sprite;
    Fill(scene, 632, 453, 1);
    Fill(sprite, 100, 77, 3);
    const RECT at{347, 31, 447, 108}, picture{0, 0, 100, 77};
    for (auto _ : state) {
        scene.Canvas()->CopyRect(at, *sprite.Canvas(), picture);
        benchmark::DoNotOptimize(scene.Surface().pixels.data());
    }
}
BENCHMARK(CopyRect100x77);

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

// pixman's copy and fill, which the canvas could use instead of its own rows.
void PixmanBlt632x453(benchmark::State& state) {
    TBitmap from, to;
    Fill(from, 653, 453, 4);
    to.SetSize(632, 453);
    for (auto _ : state) {
        pixman_blt(from.Surface().pixels.data(), to.Surface().pixels.data(), 653, 632, 32, 32, 0, 0, 0, 0, 632, 453);
        benchmark::DoNotOptimize(to.Surface().pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 632 * 453 * 4);
}
BENCHMARK(PixmanBlt632x453);

void PixmanBlt100x77(benchmark::State& state) {
    TBitmap scene, sprite;
    Fill(scene, 632, 453, 1);
    Fill(sprite, 100, 77, 3);
    for (auto _ : state) {
        pixman_blt(sprite.Surface().pixels.data(), scene.Surface().pixels.data(), 100, 632, 32, 32, 0, 0, 347, 31, 100, 77);
        benchmark::DoNotOptimize(scene.Surface().pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PixmanBlt100x77);

void FillRect632x453(benchmark::State& state) {
    TBitmap to;
    to.SetSize(632, 453);
    to.Canvas()->Brush()->Color = clBtnFace;
    for (auto _ : state) {
        to.Canvas()->FillRect(RECT{0, 0, 632, 453});
        benchmark::DoNotOptimize(to.Surface().pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * 632 * 453 * 4);
}
BENCHMARK(FillRect632x453);

void PixmanFill632x453(benchmark::State& state) {
    TBitmap to;
    to.SetSize(632, 453);
    const std::uint32_t pixel = ColorToPixel(clBtnFace);
    for (auto _ : state) {
        pixman_fill(to.Surface().pixels.data(), 632, 32, 0, 0, 632, 453, pixel);
        benchmark::DoNotOptimize(to.Surface().pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 632 * 453 * 4);
}
BENCHMARK(PixmanFill632x453);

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
