// The program exactly as shipped, ending itself once the first frame with the drawn chart is out.

#include <QApplication>

#include "FirstFrame.h"
#include "Main.h"
#include "QtScrollBoxWidget.h"
#include "QtStartup.h"

int main(int argc, char* argv[]) {
    return RunWithQt(argc, argv, [] {
        auto isChart = [](QObject* watched) {
            auto* widget = qobject_cast<QWidget*>(watched);
            auto* box =
                widget != nullptr ? dynamic_cast<QtScrollBoxWidget*>(widget->parentWidget()) : nullptr;
            return box != nullptr && box->ClientWidget() == widget && Form1 != nullptr &&
                   Form1->Image1->Bitmap() != nullptr;
        };
        qApp->installEventFilter(new FirstFrame(isChart, [] { Application->Terminate(); }));
    });
}
