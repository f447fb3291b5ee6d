// The start-up floor: the same kinds of Qt widgets at the same size (a tab page, a table in a strip,
// a scroll area over an 831 x 15000 child), with no chart, ending after its first frame.
//
//     floor_app [--height N] [--scroll-through]
//
// The options are those of ruledchart_firstframe: the child N pixels tall, and paging it top to bottom
// and back after the first frame before reporting the resident memory.

#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "FirstFrame.h"

int main(int argc, char* argv[]) {
    const int height = TakeHeightOption(argc, argv);
    const bool scrollThrough = argc > 1 && std::strcmp(argv[1], "--scroll-through") == 0;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.move(306, 170);
    window.resize(862, 606);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 0, 862, 606);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* table = new QTableWidget(0, 1);
    table->setFixedHeight(96);
    layout->addWidget(table);
    auto* scroll = new QScrollArea;
    auto* content = new QWidget;
    content->resize(831, height > 0 ? height : 15000);
    scroll->setWidget(content);
    layout->addWidget(scroll);

    app.installEventFilter(new FirstFrame([content](QObject* watched) { return watched == content; },
                                          [scroll, scrollThrough] {
                                              if (scrollThrough) {
                                                  ScrollThrough(*scroll->verticalScrollBar());
                                                  std::printf("scrolled-rss-kib %ld scrolled-hwm-kib %ld\n",
                                                              ResidentKib(), PeakRssKib());
                                                  std::fflush(stdout);
                                              }
                                              QCoreApplication::exit(0);
                                          }));
    window.show();
    return QApplication::exec();
}
