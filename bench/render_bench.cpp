// Rendering the chart: the drawing program replayed onto a fresh surface and the first screen of it
// taken for painting, beside the floor of only allocating and clearing a surface of the same size.
// Glyphs come from the real Qt back end (offscreen). Giving the surface back is left out of both.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "QtBackend.h"
#include "RulerGridReplay.h"
#include "TBitmap.h"
#include "TCanvas.h"

namespace {
// The rows the chart's viewport shows at the design size.
constexpr int kScreenRows = 476;

void BM_Floor_AllocateAndClear(benchmark::State& state) {
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        auto* pixels = static_cast<unsigned char*>(std::malloc(width * height));
        std::memset(pixels, 0xFF, width * height);
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
        state.PauseTiming();
        std::free(pixels);
        state.ResumeTiming();
    }
}

void BM_Render(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        auto chart = std::make_unique<TBitmap>(width, height);
        {
            TCanvas canvas(*chart, Backend());
            DrawRulerGrid(&canvas, width, height);
        }
        // What the program's first frame then takes from it: the rows of the first screen, peeked for
        // painting band by band.
        for (int y = 0; y < std::min(height, kScreenRows);) {
            const TBitmap::LineRun run = chart->PeekLines(y, kScreenRows - y);
            benchmark::DoNotOptimize(run.pixels);
            y += run.rows;
        }
        benchmark::ClobberMemory();
        // The program keeps its chart until it exits: giving it back is not part of rendering. (It
        // would time glibc returning the record's heap to the system, for records over its 128 KiB
        // trim threshold only.)
        state.PauseTiming();
        chart.reset();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({831, 15000})->Args({1662, 30000})->Args({831, 150000})->Unit(benchmark::kMillisecond);
}
}  // namespace

BENCHMARK(BM_Floor_AllocateAndClear)->Apply(Sizes);
BENCHMARK(BM_Render)->Apply(Sizes);

int main(int argc, char** argv) {
    // The program allocates its surface once, fresh from the system. A fixed mmap threshold keeps the
    // allocator from recycling a freed surface between iterations, so every iteration, the floor's and
    // the render's alike, pays for fresh pages as the program does. Pass --warm to measure both on heap
    // memory recycled between iterations instead.
    bool warm = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--warm") == 0) {
            warm = true;
            for (int k = i; k < argc - 1; ++k)
                argv[k] = argv[k + 1];
            --argc;
            break;
        }
    // Warm, the heap recycles the surfaces between iterations: what is left is clearing and drawing.
    if (!warm)
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QtBackend backend;
    SetBackend(&backend);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetBackend(nullptr);
    return 0;
}
