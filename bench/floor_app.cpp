// The start-up floor: the same kinds of Qt widgets at the same size (a tab page, a table in a strip,
// a scroll area over an 831 x 15000 child), with no chart, ending after its first frame.

#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "FirstFrame.h"

int main(int argc, char* argv[]) {
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));
    (void)argc;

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
    content->resize(831, 15000);
    scroll->setWidget(content);
    layout->addWidget(scroll);

    app.installEventFilter(new FirstFrame([content](QObject* watched) { return watched == content; },
                                          [] { QCoreApplication::exit(0); }));
    window.show();
    return QApplication::exec();
}
