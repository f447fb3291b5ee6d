// When the chart's surface cannot be allocated, the failure is shown in the error box and the window
// still shows, scrolls and closes.

#include <QImage>

#include "NoPixelMemory.h"
#include "QtFormWindow.h"
#include "main_window_fixture.h"

namespace {
class SurfaceFailureTest : public MainWindowTest {
protected:
    void ShowForm() override {
        const NoPixelMemory noMemory;
        Form1->Show();
    }
};
}  // namespace

TEST_F(SurfaceFailureTest, IsShownAndTheWindowKeepsWorking) {
    EXPECT_EQ(errorBoxes_,
              (std::vector<ErrorBox>{
                  {Application->Title(), "Out of memory: cannot create a bitmap of 831 x 15000 pixels."}}));
    errorBoxes_.clear();
    EXPECT_EQ(Form1->Image1->Bitmap(), nullptr);

    // With no picture, the chart's area shows the scroll box's background.
    const QImage chart = GrabChart();
    const QRgb background = chart.pixel(0, 0);
    int otherPixels = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            otherPixels += chart.pixel(x, y) != background;
    EXPECT_EQ(otherPixels, 0);
    EXPECT_EQ(qRed(background), 240);

    Wheel(ChartViewport(), {0, -120});
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 8);

    Window()->close();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form1->Visible());
}
