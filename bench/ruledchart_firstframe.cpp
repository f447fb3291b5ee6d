// The program exactly as shipped, ending itself once the first frame with the drawn chart is out.
//
//     ruledchart_firstframe [--height N] [--scroll-through]
//
// --height N draws a chart N pixels tall instead (a benchmark-only form); --scroll-through pages the
// chart top to bottom and back after the first frame and then reports the resident memory
// ("scrolled-rss-kib R scrolled-hwm-kib H").

#include <QApplication>
#include <QScrollBar>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ChartForm.h"
#include "FirstFrame.h"
#include "Main.h"
#include "QtScrollBoxWidget.h"
#include "QtStartup.h"

int main(int argc, char* argv[]) {
    const int height = TakeHeightOption(argc, argv);
    const bool scrollThrough = argc > 1 && std::strcmp(argv[1], "--scroll-through") == 0;
    int programArgc = 1;
    return RunWithQt(programArgc, argv, [height, scrollThrough] {
        if (height > 0)
            UseChartHeight(height);
        auto chartBox = [](QObject* watched) -> QtScrollBoxWidget* {
            auto* widget = qobject_cast<QWidget*>(watched);
            auto* box =
                widget != nullptr ? dynamic_cast<QtScrollBoxWidget*>(widget->parentWidget()) : nullptr;
            return box != nullptr && box->ClientWidget() == widget && Form1 != nullptr &&
                           Form1->Image1->Bitmap() != nullptr
                       ? box
                       : nullptr;
        };
        auto box = std::make_shared<QtScrollBoxWidget*>(nullptr);  // the chart's box, once painted
        qApp->installEventFilter(new FirstFrame(
            [chartBox, box](QObject* watched) { return (*box = chartBox(watched)) != nullptr; },
            [box, scrollThrough] {
                if (scrollThrough) {
                    ScrollThrough(*(*box)->ScrollBar());
                    std::printf("scrolled-rss-kib %ld scrolled-hwm-kib %ld\n", ResidentKib(), PeakRssKib());
                    std::fflush(stdout);
                }
                Application->Terminate();
            }));
    });
}
