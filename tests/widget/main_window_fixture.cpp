/*
 * Builds the application and its form on a real Qt back end for each test, and gives the tests
 * their ways to reach widgets, send input and read the chart's pixels. The back end is installed
 * before the application exists and removed after it is deleted, and the widget lookups work only
 * in between, because they go through it. Scrolling is sent as messages to the scroll box, while
 * wheel events go through qApp with time stamps from a clock that runs on from test to test.
 * Expected pixels come from a separately drawn bitmap, actual ones from the widget or the window.
 */
#include "main_window_fixture.h"

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "QtBackend.h"
#include "QtConvert.h"
#include "QtFormWindow.h"
#include "QtGridWidget.h"
#include "QtPageControlWidget.h"
#include "QtScrollBoxWidget.h"
#include "ReferenceChart.h"
#include "TBitmap.h"

// Defined here because the header only forward-declares QtBackend and TBitmap, and destroying a
// unique_ptr needs the complete type.
MainWindowTest::MainWindowTest() = default;
MainWindowTest::~MainWindowTest() = default;

void MainWindowTest::SetUp() {
    backend_ = std::make_unique<QtBackend>();
    SetBackend(backend_.get());
    // The expected geometry holds only where the form's font has the text height it was designed at;
    // with any other font the form scales, as it must, and every check below would fail confusingly.
    const TFontDesc formFont{"MS Sans Serif", 11, 0};  // as Main.dfm gives it
    // Measured before the form is built. A failed ASSERT leaves SetUp, and GoogleTest then skips
    // the test's body but still runs TearDown.
    const int textHeight = backend_->TextMetrics(formFont).Height;
    ASSERT_EQ(textHeight, 13)
        << "the form's font \"MS Sans Serif\" 11 px resolves to \""
        << QFontInfo(ToQFont(formFont)).family().toStdString() << "\" with text height " << textHeight
        << "; the widget tests need 13 (DejaVu Sans), as the suite's own "
        << "fontconfig file gives it: run them with ctest, or with FONTCONFIG_FILE set to "
        << "tests/fonts/fonts.conf in the build tree";
    Application = new TApplication(nullptr);
    // Set before the form is created, so that boxes raised from then on are collected in
    // errorBoxes_.
    Application->SetErrorBoxPresenter([this](const String& title, const String& message) {
        errorBoxes_.push_back({title, message});
    });
    Application->CreateForm(Form1);
    ShowForm();
    ASSERT_NE(Window(), nullptr);
    // Showing a window only asks the window system for it; the focus tests need it to be exposed
    // and active first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
}

void MainWindowTest::ShowForm() {
    Form1->Show();
}

void MainWindowTest::TearDown() {
    // A test that expects error boxes checks and clears them itself.
    EXPECT_TRUE(errorBoxes_.empty()) << errorBoxes_.size() << " unexpected error box(es), the first: "
                                     << (errorBoxes_.empty() ? "" : errorBoxes_.front().message);
    // The application goes while the back end is still installed. Form1 is only reset here, not
    // deleted.
    delete Application;
    Application = nullptr;
    Form1 = nullptr;
    SetBackend(nullptr);
    backend_.reset();
}

QtControlWidget* MainWindowTest::WidgetOf(TWinControl* control) const {
    return backend_->WidgetOf(*control);
}

QtFormWindow* MainWindowTest::Window() const {
    // The pointer cast gives null for another widget type, which SetUp checks; the reference casts
    // below throw std::bad_cast instead.
    return dynamic_cast<QtFormWindow*>(WidgetOf(Form1));
}

QWidget* MainWindowTest::ChartViewport() const {
    return WidgetOf(Form1->ScrollBox1)->ClientWidget();
}

QScrollBar* MainWindowTest::ChartBar() const {
    return dynamic_cast<QtScrollBoxWidget&>(*WidgetOf(Form1->ScrollBox1)).ScrollBar();
}

QTableWidget* MainWindowTest::GridTable() const {
    return dynamic_cast<QtGridWidget&>(*WidgetOf(Form1->DBGrid1)).Table();
}

QTabBar* MainWindowTest::Tabs() const {
    return dynamic_cast<QtPageControlWidget&>(*WidgetOf(Form1->PageControl1)).TabBar();
}

void MainWindowTest::ScrollChartTo(int position) {
    SendMessage(Form1->ScrollBox1->Handle(), WM_VSCROLL, MakeScrollWParam(SB_THUMBPOSITION, position), 0);
}

void MainWindowTest::ScrollChart(int code) {
    // Carries no position, so it suits codes such as SB_LINEDOWN, not SB_THUMBPOSITION.
    SendMessage(Form1->ScrollBox1->Handle(), WM_VSCROLL, code, 0);
}

namespace {
// The wheel events' clock, in milliseconds.
quint64 wheelClock = 1000;
}  // namespace

void MainWindowTest::Wheel(QWidget* target, QPoint angleDelta, Qt::ScrollPhase phase, int gapMs) {
    const QPoint local = target->rect().center();
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      phase, false);
    // Advanced before stamping, so the gap lies between the previous event and this one: 1000
    // becomes 1010 with the default gap.
    wheelClock += static_cast<quint64>(gapMs);
    event.setTimestamp(wheelClock);
    QSpontaneKeyEvent::setSpontaneous(&event);
    // notify delivers the event before it returns, so a test can check the result at once.
    qApp->notify(target, &event);
}

void MainWindowTest::WheelPause() {
    // The next event adds its own gap, so even a gap of 0 exceeds PauseMs.
    wheelClock += TWheelNotches::PauseMs + 1;
}

QImage MainWindowTest::ExpectedChart() const {
    const TBitmap& shown = *Form1->Image1->Bitmap();
    // Drawn once per test and kept; a later change to the shown chart would not reach it.
    if (referenceChart_ == nullptr)
        referenceChart_ = DrawReferenceChart(shown, *backend_);
    const TBitmap& bitmap = *referenceChart_;
    const TRect client = Form1->ScrollBox1->ClientRect();
    const int top = Form1->ScrollBox1->VertPosition();
    QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Image row y is chart row top + y: at position 808, row 0 shows chart row 808.
            const TColor c = bitmap.Pixel(x, top + y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

QImage MainWindowTest::GrabChart() const {
    return ChartViewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage MainWindowTest::ChartOnScreen() const {
    QWidget* viewport = ChartViewport();
    const QPoint origin = viewport->mapTo(Window(), QPoint(0, 0));
    // qWaitFor processes events between tries, which lets pending repaints happen. After 2000 ms
    // the last grab is returned even if it differs, so the caller can report where.
    QImage image;
    (void)QTest::qWaitFor(
        [&] {
            image = Window()
                        ->screen()
                        ->grabWindow(Window()->winId(), origin.x(), origin.y(), viewport->width(),
                                     viewport->height())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            return image == ExpectedChart();
        },
        2000);
    return image;
}

std::string FirstDifference(const QImage& actual, const QImage& expected) {
    // Checked first, because the loops read both images at the same coordinates.
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
               ", expected " + std::to_string(expected.width()) + "x" + std::to_string(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                       QColor(actual.pixel(x, y)).name().toStdString() + ", expected " +
                       QColor(expected.pixel(x, y)).name().toStdString();
    return "";
}
