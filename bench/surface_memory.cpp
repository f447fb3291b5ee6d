// Peak memory of one rendered surface: prints the surface's size and how much the process's peak
// resident set grew while it was made and drawn ("width W height H pixels N peak-growth-bytes B").

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FirstFrame.h"
#include "QtBackend.h"
#include "RulerGridReplay.h"
#include "TBitmap.h"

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
        DrawRulerGrid(warmup.Canvas(), 64, 64);
    }
    const long before = PeakRssKib();
    {
        TBitmap bitmap(width, height);
        DrawRulerGrid(bitmap.Canvas(), width, height);
    }
    const long after = PeakRssKib();
    std::printf("width %d height %d pixels %lld peak-growth-bytes %lld\n", width, height,
                static_cast<long long>(width) * height, (after - before) * 1024LL);
    SetBackend(nullptr);
    return 0;
}
