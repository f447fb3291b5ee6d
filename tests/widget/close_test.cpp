// A close request from the window system hides the main window and ends the application.

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <functional>
#include <ostream>

#include "QtFormWindow.h"
#include "main_window_fixture.h"

namespace {
struct CloseRequest {
    const char* name;
    std::function<void(QtFormWindow&)> send;
};

void PrintTo(const CloseRequest& request, std::ostream* os) {
    *os << request.name;
}

class CloseTest : public MainWindowTest, public ::testing::WithParamInterface<CloseRequest> {};

const CloseRequest kRequests[] = {
    {"WidgetClose", [](QtFormWindow& window) { window.close(); }},
    {"WindowSystemCloseEvent",
     [](QtFormWindow& window) {
         // What arrives when the window manager's close button is pressed.
         QCloseEvent event;
         QSpontaneKeyEvent::setSpontaneous(&event);
         qApp->notify(window.windowHandle(), &event);
     }},
};
}  // namespace

TEST_P(CloseTest, HidesTheWindowAndTerminatesTheApplication) {
    ASSERT_FALSE(Application->Terminated());
    GetParam().send(*Window());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(Window()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Requests, CloseTest, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<CloseRequest>& info) { return info.param.name; });
