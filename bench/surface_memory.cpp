// Memory of one rendered surface: prints its size, the bytes its bitmap asked for, and how much the
// process's peak resident set grew while it was made and drawn
// ("width W height H pixels N surface-bytes S peak-growth-bytes B").

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FirstFrame.h"
#include "QtBackend.h"
#include "RulerGridReplay.h"
#include "TBitmap.h"
#include "TCanvas.h"

namespace {
// Counts what bitmaps ask for, and passes every request on to the allocator that was in use.
TBitmap::Allocator programAllocator;
std::size_t surfaceBytes = 0;

void* CountingAllocate(std::size_t bytes) {
    surfaceBytes += bytes;
    return programAllocator.allocate(bytes);
}
void CountingRelease(void* pixels, std::size_t bytes) {
    programAllocator.release(pixels, bytes);
}
}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: surface_memory WIDTH HEIGHT\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QtBackend backend;
    SetBackend(&backend);
    {
        // Glyphs and fonts are loaded once before measuring, so only the surface counts.
        TBitmap warmup(64, 64);
        TCanvas canvas(warmup, backend);
        DrawRulerGrid(&canvas, 64, 64);
    }
    // The surface comes from the program's own allocator, counted on its way.
    programAllocator = TBitmap::SetAllocator({&CountingAllocate, &CountingRelease});
    const long before = PeakRssKib();
    {
        TBitmap bitmap(width, height);
        TCanvas canvas(bitmap, backend);
        DrawRulerGrid(&canvas, width, height);
    }
    const long after = PeakRssKib();
    TBitmap::SetAllocator(programAllocator);
    std::printf("width %d height %d pixels %lld surface-bytes %zu peak-growth-bytes %lld\n", width, height,
                static_cast<long long>(width) * height, surfaceBytes, (after - before) * 1024LL);
    SetBackend(nullptr);
    return 0;
}
