// The main window as its form description builds it: controls, layout, resizing, scaling, focus, and
// the chart FormShow draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DesignBounds.h"
#include "MainFormFixture.h"
#include "Picture.h"

namespace {

using MainForm = MainFormFixture;

struct Placement {
    const char* name;
    TControl* control;
    TWinControl* parent;
    TAlign align;
    TRect bounds;
};

void ExpectPlacements(const std::vector<Placement>& placements) {
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.control, nullptr);
        EXPECT_EQ(p.control->Name(), p.name);
        EXPECT_EQ(p.control->Owner(), Form1);
        EXPECT_EQ(p.control->Parent(), p.parent);
        EXPECT_EQ(p.control->Align(), p.align);
        EXPECT_EQ(p.control->BoundsRect(), p.bounds);
    }
}

// At the design text height nothing is scaled: the page area is the page control less a 4 px frame
// and a 13 + 7 px tab row; panels align inside a 1 px bevel; the chart strip keeps its 96 px.
TEST_F(MainForm, ControlsSitWhereTheyWereDesigned) {
    EXPECT_EQ(Form1->BoundsRect(), Bounds(306, 170, 870, 640));
    EXPECT_EQ(Form1->ClientRect(), (TRect{0, 0, 862, 606}));
    ExpectPlacements({
        {"PageControl1", Form1->PageControl1, Form1, alClient, Bounds(0, 0, 862, 606)},
        {"TabSheet2", Form1->TabSheet2, Form1->PageControl1, alNone, Bounds(4, 24, 854, 578)},
        {"Panel1", Form1->Panel1, Form1->TabSheet2, alClient, Bounds(0, 0, 854, 578)},
        {"Panel2", Form1->Panel2, Form1->Panel1, alTop, Bounds(1, 1, 852, 96)},
        {"DBGrid1", Form1->DBGrid1, Form1->Panel2, alClient, Bounds(1, 1, 850, 94)},
        {"ScrollBox1", Form1->ScrollBox1, Form1->Panel1, alClient, Bounds(1, 97, 852, 480)},
        {"Image1", Form1->Image1, Form1->ScrollBox1, alTop, Bounds(0, 0, 831, 15000)},
    });
    // The chart is taller than the box, so the 17 px scroll bar takes its share of the 2 px border's
    // inside.
    const TScrollBox* box = Form1->ScrollBox1;
    EXPECT_TRUE(box->VertScrollBarVisible());
    EXPECT_EQ(box->ClientRect(), (TRect{0, 0, 831, 476}));
    EXPECT_EQ(box->VertRange(), 15000);
    EXPECT_EQ(box->VertMaxPosition(), 15000 - 476);
    EXPECT_EQ(box->VertPosition(), 0);
}

// Another platform's frame (a 19 px caption), a 3 px border and a 20 px scroll bar: the client area
// and everything laid out in it stay the design's, the outer size is the client area plus that
// frame, and the box's client area leaves out that border and bar, so neither covers the chart.
class MainFormOnOtherMetrics : public MainFormFixture {
protected:
    void SetUp() override {
        app.backend.metrics = {
            .FrameWidth = 4, .CaptionHeight = 19, .ScrollBoxBorder = 3, .ScrollBarWidth = 20};
        MainFormFixture::SetUp();
    }
};

TEST_F(MainFormOnOtherMetrics, KeepsTheClientAreaAndLaysTheBoxOutInsideItsBorderAndBar) {
    EXPECT_EQ(Form1->BoundsRect(), Bounds(306, 170, 870, 633));
    EXPECT_EQ(Form1->ClientRect(), (TRect{0, 0, 862, 606}));
    EXPECT_EQ(Form1->PageControl1->BoundsRect(), Bounds(0, 0, 862, 606));
    const TScrollBox* box = Form1->ScrollBox1;
    EXPECT_EQ(box->BoundsRect(), Bounds(1, 97, 852, 480));
    EXPECT_EQ(box->ClientOffset(), (TPoint{3, 3}));
    EXPECT_EQ(box->ClientRect(), (TRect{0, 0, 852 - 2 * 3 - 20, 480 - 2 * 3}));
    EXPECT_EQ(Form1->Image1->BoundsRect(), Bounds(0, 0, 852 - 2 * 3 - 20, 15000));
    EXPECT_EQ(box->VertMaxPosition(), 15000 - (480 - 2 * 3));

    Form1->WindowClientResized(900, 700);
    EXPECT_EQ(Form1->BoundsRect(), Bounds(306, 170, 908, 727));
}

TEST_F(MainForm, PropertiesComeFromTheDescription) {
    EXPECT_EQ(Form1->Name(), "Form1");
    EXPECT_EQ(Form1->Caption(), "Form1");
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->PixelsPerInch(), 96);
    EXPECT_EQ(Form1->TextHeight(), 13);
    EXPECT_TRUE(Form1->OnShow);
    EXPECT_TRUE(Form1->OnMouseWheel);
    EXPECT_FALSE(Form1->Visible()) << "a form is built hidden";

    EXPECT_EQ(Form1->Panel1->Caption(), "Panel1");
    EXPECT_EQ(Form1->Panel2->Caption(), "Panel2");

    EXPECT_EQ(Form1->TabSheet2->Caption(), "TabSheet2");
    EXPECT_EQ(Form1->TabSheet2->ImageIndex(), 1);
    EXPECT_EQ(Form1->TabSheet2->PageIndex(), 0);
    EXPECT_EQ(Form1->PageControl1->PageCount(), 1);
    EXPECT_EQ(Form1->PageControl1->ActivePage(), Form1->TabSheet2);
    EXPECT_EQ(Form1->PageControl1->TabIndex(), 0);
    EXPECT_TRUE(Form1->TabSheet2->Visible());

    const TDBGrid* grid = Form1->DBGrid1;
    EXPECT_EQ(grid->Options(), static_cast<TDBGridOptions>(
                                   dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColumnResize |
                                   dgColLines | dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit));
    EXPECT_EQ(grid->ImeName(), "한국어 입력 시스템 (IME 2000)");

    struct FontCase {
        const char* name;
        const TFont* font;
    };
    for (const FontCase& f :
         {FontCase{"form font", Form1->Font()}, FontCase{"grid title font", grid->TitleFont()},
          FontCase{"grid font (the form's)", grid->Font()}}) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.font->Name(), "MS Sans Serif");
        EXPECT_EQ(f.font->Height(), -11);
        EXPECT_EQ(f.font->Charset(), DEFAULT_CHARSET);
        EXPECT_EQ(f.font->Color(), clWindowText);
        EXPECT_EQ(f.font->Style(), 0);
    }
}

// CreateForm points Form1 at the form before it is built; the program's handlers reach the form
// through Form1, so none may run until it is built. Building binds them without calling them and makes
// no window that could deliver an event: the first handler runs when the form is shown.
TEST_F(MainForm, BuildingCallsNoHandlerAndMakesNoWindow) {
    EXPECT_TRUE(app.backend.created.empty());
    EXPECT_TRUE(app.backend.focusTargets.empty());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form1->Image1->Bitmap(), nullptr) << "FormShow ran while the form was being built";
    Form1->Show();
    EXPECT_NE(Form1->Image1->Bitmap(), nullptr) << "FormShow did not run when the form was shown";
}

TEST_F(MainForm, ShowMakesOneWindowPerWindowedControlParentsFirst) {
    Form1->Show();
    const std::vector<TWinControl*>& created = app.backend.created;
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created.front(), Form1);
    const std::vector<TWinControl*> windowed = {
        Form1,         Form1->PageControl1, Form1->TabSheet2, Form1->Panel1,
        Form1->Panel2, Form1->DBGrid1,      Form1->ScrollBox1};
    for (TWinControl* control : windowed) {
        SCOPED_TRACE(control->Name());
        const auto at = std::find(created.begin(), created.end(), control);
        ASSERT_NE(at, created.end());
        EXPECT_EQ(std::count(created.begin(), created.end(), control), 1);
        if (control->Parent() != nullptr) {
            EXPECT_LT(std::find(created.begin(), created.end(), control->Parent()), at)
                << "parent made later";
        }
        EXPECT_TRUE(app.backend.WindowShown(*control));
    }
    EXPECT_EQ(created.size(), 7u) << "the image has no window of its own";
    EXPECT_TRUE(Form1->Visible());
}

TEST_F(MainForm, TabOrderStartsAtThePageControlAndActivationFocusesIt) {
    EXPECT_EQ(Form1->TabList(), std::vector<TWinControl*>{Form1->PageControl1});
    EXPECT_EQ(Form1->Panel1->TabList(), (std::vector<TWinControl*>{Form1->Panel2, Form1->ScrollBox1}));
    EXPECT_EQ(Form1->FindFirstTabStop(), Form1->PageControl1);

    ShowAndActivate();
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    EXPECT_TRUE(Form1->PageControl1->Focused());
    ASSERT_FALSE(app.backend.focusTargets.empty());
    EXPECT_EQ(app.backend.focusTargets.back(), Form1->PageControl1);

    Form1->DBGrid1->SetFocus();
    EXPECT_EQ(app.backend.focusTargets.back(), Form1->DBGrid1);
    EXPECT_TRUE(Form1->DBGrid1->Focused());
}

// Tab walks the tab stops depth first in tab order and wraps around; Shift+Tab walks back. The chart's
// scroll box comes after the grid, as Panel1's tab order has it.
TEST_F(MainForm, TabMovesFromThePageControlToTheGridToTheChartAndAround) {
    ShowAndActivate();
    const struct {
        bool forward;
        TWinControl* focused;
    } steps[] = {
        {true, Form1->DBGrid1},     {true, Form1->ScrollBox1}, {true, Form1->PageControl1},
        {false, Form1->ScrollBox1}, {false, Form1->DBGrid1},   {false, Form1->PageControl1},
        {false, Form1->ScrollBox1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.forward ? "Tab" : "Shift+Tab") + " to " + step.focused->Name());
        Form1->SelectNext(step.forward);
        EXPECT_EQ(Form1->ActiveControl(), step.focused);
        ASSERT_FALSE(app.backend.focusTargets.empty());
        EXPECT_EQ(app.backend.focusTargets.back(), step.focused) << "the window system's focus moved along";
    }
}

struct ResizeCase {
    const char* name;
    int clientWidth, clientHeight;
    int pageWidth, pageHeight;  // the tab sheet and Panel1 inside it
    int stripWidth;             // Panel2, and ScrollBox1 under it
    int gridWidth;
    int boxHeight;
    int imageWidth;
    int maxPosition;
    bool scrollBar;
    friend void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }
};

class MainFormResize : public MainFormFixture, public ::testing::WithParamInterface<ResizeCase> {};

// The page control follows the client area; the page is 8 px narrower and 28 px shorter; the strip and
// the box are 2 px narrower than that, the strip keeps 96 px and the box gets the rest less the bevel;
// the image spans the box's inside (4 px border, and 17 px bar while the 15000 px chart overflows).
TEST_P(MainFormResize, LayoutFollowsTheClientArea) {
    const ResizeCase& c = GetParam();
    Form1->Show();
    const auto formBoundsCalls = [&] {
        return std::count_if(app.backend.boundsCalls.begin(), app.backend.boundsCalls.end(),
                             [](const FakeBackend::BoundsCall& call) { return call.control == Form1; });
    };
    const auto before = formBoundsCalls();

    Form1->WindowClientResized(c.clientWidth, c.clientHeight);

    EXPECT_EQ(Form1->BoundsRect(), Bounds(306, 170, c.clientWidth + 8, c.clientHeight + 34));
    EXPECT_EQ(formBoundsCalls(), before) << "the window system already has the form's new size";
    ExpectPlacements({
        {"PageControl1", Form1->PageControl1, Form1, alClient, Bounds(0, 0, c.clientWidth, c.clientHeight)},
        {"TabSheet2", Form1->TabSheet2, Form1->PageControl1, alNone,
         Bounds(4, 24, c.pageWidth, c.pageHeight)},
        {"Panel1", Form1->Panel1, Form1->TabSheet2, alClient, Bounds(0, 0, c.pageWidth, c.pageHeight)},
        {"Panel2", Form1->Panel2, Form1->Panel1, alTop, Bounds(1, 1, c.stripWidth, 96)},
        {"DBGrid1", Form1->DBGrid1, Form1->Panel2, alClient, Bounds(1, 1, c.gridWidth, 94)},
        {"ScrollBox1", Form1->ScrollBox1, Form1->Panel1, alClient, Bounds(1, 97, c.stripWidth, c.boxHeight)},
        {"Image1", Form1->Image1, Form1->ScrollBox1, alTop, Bounds(0, 0, c.imageWidth, 15000)},
    });
    EXPECT_EQ(Form1->ScrollBox1->VertScrollBarVisible(), c.scrollBar);
    EXPECT_EQ(Form1->ScrollBox1->VertRange(), 15000);
    EXPECT_EQ(Form1->ScrollBox1->VertMaxPosition(), c.maxPosition);

    // The child windows were told their new bounds.
    const auto last =
        std::find_if(app.backend.boundsCalls.rbegin(), app.backend.boundsCalls.rend(),
                     [](const FakeBackend::BoundsCall& call) { return call.control == Form1->ScrollBox1; });
    ASSERT_NE(last, app.backend.boundsCalls.rend());
    EXPECT_EQ(last->bounds, Form1->ScrollBox1->BoundsRect());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MainFormResize,
    ::testing::Values(ResizeCase{"DesignSize", 862, 606, 854, 578, 852, 850, 480, 831, 15000 - 476, true},
                      ResizeCase{"Wider", 1000, 606, 992, 578, 990, 988, 480, 969, 15000 - 476, true},
                      ResizeCase{"Narrower", 500, 606, 492, 578, 490, 488, 480, 469, 15000 - 476, true},
                      ResizeCase{"Taller", 862, 900, 854, 872, 852, 850, 774, 831, 15000 - 770, true},
                      ResizeCase{"Shorter", 862, 300, 854, 272, 852, 850, 174, 831, 15000 - 170, true},
                      ResizeCase{"Tiny", 40, 140, 32, 112, 30, 28, 14, 9, 15000 - 10, true},
                      ResizeCase{"TallerThanTheChart", 862, 15500, 854, 15472, 852, 850, 15374, 848, 0,
                                 false}),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST_F(MainForm, ScrollPositionStaysInRangeAcrossResizes) {
    Form1->Show();
    TScrollBox* box = Form1->ScrollBox1;
    SendMessage(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_EQ(box->VertPosition(), 15000 - 476);

    // Taller: the bottom comes up to meet the larger page, and the contents move down with it.
    Form1->WindowClientResized(862, 900);
    EXPECT_EQ(box->VertPosition(), 15000 - 770);
    ASSERT_FALSE(app.backend.ScrollsOf(*box).empty());
    EXPECT_EQ(app.backend.ScrollsOf(*box).back().dy, (15000 - 476) - (15000 - 770));

    // Shorter again: the position is still in range, so it stays.
    Form1->WindowClientResized(862, 606);
    EXPECT_EQ(box->VertPosition(), 15000 - 770);

    // Tall enough for the whole chart: nothing left to scroll.
    Form1->WindowClientResized(862, 15500);
    EXPECT_EQ(box->VertPosition(), 0);
    EXPECT_EQ(box->VertMaxPosition(), 0);
}

// On a screen of the design's resolution whose text is 16 px high instead of 13, positions, sizes and
// the fonts of controls with their own font scale by 16/13, truncated; the form's font is the one that
// was measured, so it stays. The layout is then redone with the 16 + 7 px tab row.
class ScaledMainForm : public MainFormFixture {
protected:
    ScaledMainForm() : MainFormFixture(16) {}
};

TEST_F(ScaledMainForm, EverythingGrowsBySixteenThirteenths) {
    EXPECT_EQ(Form1->TextHeight(), 16);
    EXPECT_EQ(Form1->ClientWidth(), 862 * 16 / 13);   // 1060
    EXPECT_EQ(Form1->ClientHeight(), 606 * 16 / 13);  // 745
    EXPECT_EQ(Form1->Font()->Height(), -11);
    EXPECT_EQ(Form1->DBGrid1->TitleFont()->Height(), -13) << "-11 * 16 / 13 = -13.5, truncated";
    EXPECT_EQ(Form1->DBGrid1->Font()->Height(), -11) << "the grid follows the form's font";
    ExpectPlacements({
        {"PageControl1", Form1->PageControl1, Form1, alClient, Bounds(0, 0, 1060, 745)},
        {"TabSheet2", Form1->TabSheet2, Form1->PageControl1, alNone, Bounds(4, 27, 1052, 714)},
        {"Panel1", Form1->Panel1, Form1->TabSheet2, alClient, Bounds(0, 0, 1052, 714)},
        {"Panel2", Form1->Panel2, Form1->Panel1, alTop, Bounds(1, 1, 1050, 96 * 16 / 13)},  // 118
        {"DBGrid1", Form1->DBGrid1, Form1->Panel2, alClient, Bounds(1, 1, 1048, 116)},
        {"ScrollBox1", Form1->ScrollBox1, Form1->Panel1, alClient, Bounds(1, 119, 1050, 594)},
        {"Image1", Form1->Image1, Form1->ScrollBox1, alTop, Bounds(0, 0, 1029, 15000 * 16 / 13)},  // 18461
    });
    EXPECT_EQ(Form1->ScrollBox1->VertRange(), 18461);
    EXPECT_EQ(Form1->ScrollBox1->VertMaxPosition(), 18461 - 590);
}

// A screen at another resolution: the form's 8 point font is first brought to it (-11 px at 96 ppi
// becomes -11 * ppi / 96, truncated), and that font's text height then scales the layout. The fake
// font's text is 13/11 of its pixel size, as "MS Sans Serif" 8 point is 13 px high at -11.
struct ResolutionCase {
    int pixelsPerInch;
    int fontHeight;
    int textHeight;
    int arrowColumns;  // the grid's focus arrow: one-pixel columns, the first 2n - 1 tall
    friend void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.pixelsPerInch << " ppi"; }
};

int FakeTextHeightOf(int pixelSize) {
    return pixelSize * 13 / 11;
}

class MainFormAtResolution : public MainFormFixture, public ::testing::WithParamInterface<ResolutionCase> {
protected:
    void SetUp() override {
        app.backend.metrics.PixelsPerInch = GetParam().pixelsPerInch;
        app.backend.textHeightOf = FakeTextHeightOf;
        MainFormFixture::SetUp();
    }
};

TEST_P(MainFormAtResolution, FontComesToTheScreenAndTheLayoutFollowsItsTextHeight) {
    const ResolutionCase& c = GetParam();
    EXPECT_EQ(Form1->PixelsPerInch(), c.pixelsPerInch);
    EXPECT_EQ(Form1->Font()->Height(), c.fontHeight);
    EXPECT_EQ(Form1->TextHeight(), c.textHeight);
    EXPECT_EQ(Form1->ClientRect(), (TRect{0, 0, 862 * c.textHeight / 13, 606 * c.textHeight / 13}));
    EXPECT_EQ(Form1->DBGrid1->TitleFont()->Height(), -11 * c.textHeight / 13);
    EXPECT_EQ(Form1->Panel2->Height(), 96 * c.textHeight / 13);
    EXPECT_EQ(Form1->Image1->Height(), 15000 * c.textHeight / 13);
    const TDBGrid* grid = Form1->DBGrid1;
    EXPECT_EQ(grid->IndicatorWidth(), 11 * c.textHeight / 13);
    EXPECT_EQ(grid->DefaultColumnWidth(), 64 * c.textHeight / 13);
    const std::vector<TRect> arrow = grid->IndicatorArrow({0, 0, grid->IndicatorWidth(), 3 * c.textHeight});
    ASSERT_EQ(arrow.size(), static_cast<std::size_t>(c.arrowColumns));
    EXPECT_EQ(arrow.front().Height(), 2 * c.arrowColumns - 1);
    EXPECT_EQ(arrow.back().Height(), 1);
    EXPECT_GE(arrow.front().Left, 0);
    EXPECT_LE(arrow.back().Right, grid->IndicatorWidth()) << "the arrow fits its column";

    // The chart's labels are written in the system's 8 point font at the screen's resolution.
    Form1->Show();
    ASSERT_FALSE(app.backend.glyphFonts.empty()) << "the chart wrote no label";
    for (const TFontDesc& font : app.backend.glyphFonts)
        ASSERT_EQ(font.PixelSize, -c.fontHeight);
    EXPECT_EQ(Form1->Image1->Bitmap()->Height(), 15000 * c.textHeight / 13);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainFormAtResolution,
                         ::testing::Values(ResolutionCase{96, -11, 13, 4}, ResolutionCase{120, -13, 15, 4},
                                           ResolutionCase{144, -16, 18, 5}, ResolutionCase{192, -22, 26, 8}),
                         [](const ::testing::TestParamInfo<ResolutionCase>& info) {
                             return std::to_string(info.param.pixelsPerInch) + "ppi";
                         });

// The window moves to a monitor of another resolution after the chart was drawn: the font and the
// controls follow the new resolution, the window takes the frame the system suggests, and the chart
// keeps its pixels, one for one, in a box of the new size. The font here is a bitmap face with few
// sizes, as on Windows: 13 px high at -11, 20 px at -22, so the layout grows by 20/13, which no
// integer undoes; coming back gives the design again all the same.
TEST_F(MainForm, MovingToAnotherResolutionScalesTheControlsAndKeepsTheChartsPixels) {
    app.backend.textHeightOf = [](int pixelSize) { return pixelSize <= 11 ? 13 : 20; };
    Form1->Show();
    TScrollBox* box = Form1->ScrollBox1;
    SendMessage(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    const TBitmap* chart = Form1->Image1->Bitmap();
    ASSERT_NE(chart, nullptr);

    app.backend.metrics.PixelsPerInch = 192;
    app.backend.metrics.ScrollBarWidth = 34;
    Form1->WindowResolutionChanged(192, Bounds(100, 50, 1740, 1270));

    EXPECT_EQ(Form1->BoundsRect(), Bounds(100, 50, 1740, 1270));
    EXPECT_EQ(Form1->ClientRect(), (TRect{0, 0, 1740 - 8, 1270 - 34}));
    EXPECT_EQ(Form1->PixelsPerInch(), 192);
    EXPECT_EQ(Form1->Font()->Height(), -22);
    EXPECT_EQ(Form1->TextHeight(), 20);
    EXPECT_EQ(Form1->DBGrid1->TitleFont()->Height(), -11 * 20 / 13);
    EXPECT_EQ(Form1->Panel2->Height(), 96 * 20 / 13) << "the strip grows with the text";
    EXPECT_EQ(Form1->PageControl1->BoundsRect(), (TRect{0, 0, 1732, 1236}));
    EXPECT_EQ(Form1->Image1->Bitmap(), chart) << "the chart was not drawn again";
    EXPECT_EQ(Form1->Image1->Height(), 15000) << "the chart keeps its pixels";
    EXPECT_EQ(box->ClientRect().Width(), Form1->Image1->Width());
    EXPECT_EQ(box->VertRange(), 15000);
    EXPECT_EQ(box->VertPosition(), box->VertMaxPosition()) << "still at the bottom";

    app.backend.metrics.PixelsPerInch = 96;
    app.backend.metrics.ScrollBarWidth = 17;
    Form1->WindowResolutionChanged(96, Bounds(100, 50, 870, 640));
    EXPECT_EQ(Form1->Font()->Height(), -11);
    EXPECT_EQ(Form1->TextHeight(), 13);
    EXPECT_EQ(Form1->DBGrid1->TitleFont()->Height(), -11);
    EXPECT_EQ(Form1->DBGrid1->IndicatorWidth(), 11);
    EXPECT_EQ(Form1->ClientRect(), (TRect{0, 0, 862, 606}));
    for (const DesignBounds& c : MainFormDesignBounds(*Form1)) {
        SCOPED_TRACE(c.control->Name());
        EXPECT_EQ(c.control->BoundsRect(), c.bounds);
    }
    EXPECT_EQ(Form1->Image1->BoundsRect(), Bounds(0, 0, 831, 15000));
}

// The pixels FormShow's drawing rules put in chart rows, for a chart `width` pixels wide. The fake window
// system's glyphs are 6 px wide with ink in column 1, rows 2 to 10.

// A row between the row lines: only the dotted guides, every 134 px from x = 50, as far as the width.
std::vector<std::pair<int, char>> GuidesOnly(int width) {
    std::vector<std::pair<int, char>> row;
    for (int x = 50; x < width && row.size() < 7; x += 134)
        row.emplace_back(x, 'G');
    return row;
}

// A labelled row at y with a label of `digits` characters at x = 10: the gray dotted line, broken by
// the label's box, with one ink pixel per character when the row crosses the ink.
std::vector<std::pair<int, char>> LabelledRow(int width, int boxTop, int y, int digits) {
    std::vector<std::pair<int, char>> row;
    const int boxRight = 10 + 6 * digits;
    const bool inkRow = y - boxTop >= 2 && y - boxTop <= 10;
    for (int x = 0; x < width; ++x) {
        if (x >= 10 && x < boxRight) {
            if (inkRow && (x - 10) % 6 == 1)
                row.emplace_back(x, 'K');
        } else if (x % 2 == 0) {
            row.emplace_back(x, 'G');
        }
    }
    return row;
}

// A tick row: a short black dotted stub, and the guides crossing it.
std::vector<std::pair<int, char>> TickRow(int width) {
    std::vector<std::pair<int, char>> row = {{0, 'K'}, {2, 'K'}, {4, 'K'}};
    const auto guides = GuidesOnly(width);
    row.insert(row.end(), guides.begin(), guides.end());
    return row;
}

// FormShow's chart, checked against the drawing rules: 1 px dots starting on at each line's first
// pixel with white gaps, guides first, then rows top to bottom, labels in opaque white boxes. The fake
// window system's glyphs are 6 px wide with ink in column 1, rows 2 to 10.
class MainFormChart : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        Form1->Show();
        chart = Form1->Image1->Bitmap();
        ASSERT_NE(chart, nullptr) << "showing the form did not draw the chart";
    }

    const TBitmap* chart = nullptr;
};

const std::vector<std::pair<int, char>> kGuidesOnly = GuidesOnly(831);

TEST_F(MainFormChart, ChartIsTheImagesSizeInThreeColours) {
    EXPECT_EQ(chart->Width(), 831);
    EXPECT_EQ(chart->Height(), 15000);
    std::vector<TColor> colours;
    for (int i = 0; i < chart->PaletteSize(); ++i)
        colours.push_back(chart->PaletteColor(i));
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<TColor>{clBlack, clGray, clWhite}));
}

TEST_F(MainFormChart, GuidesAreDottedGrayAndStopAtTheRightEdge) {
    // Between rows only the guides show; the seventh, at x = 854, is past the 831 px width.
    for (int y : {14, 16, 14998}) {
        SCOPED_TRACE("y=" + std::to_string(y));
        EXPECT_EQ(NonWhiteInRow(*chart, y), kGuidesOnly);
    }
    for (int y : {13, 14999}) {
        SCOPED_TRACE("y=" + std::to_string(y));
        EXPECT_TRUE(NonWhiteInRow(*chart, y).empty()) << "odd rows fall in the guides' gaps";
    }
}

TEST_F(MainFormChart, TickRowsAreShortBlackDots) {
    // Ticks at every row that is not a multiple of 50, the last one at 14990.
    for (int y : {20, 30, 14990}) {
        SCOPED_TRACE("y=" + std::to_string(y));
        EXPECT_EQ(NonWhiteInRow(*chart, y), TickRow(831));
    }
}

TEST_F(MainFormChart, LabelledRowsCrossTheWholeWidthUnderTheirLabels) {
    struct RowCase {
        int y;
        int boxTop;
        int digits;
    };
    // The top row's label sits at y = 0, the others 5 px above their line.
    for (const RowCase& r :
         {RowCase{0, 0, 1}, RowCase{50, 45, 2}, RowCase{100, 95, 3}, RowCase{14950, 14945, 5}}) {
        SCOPED_TRACE("y=" + std::to_string(r.y));
        EXPECT_EQ(NonWhiteInRow(*chart, r.y), LabelledRow(831, r.boxTop, r.y, r.digits));
    }
}

TEST_F(MainFormChart, LabelInkIsWhereTheGlyphsPutIt) {
    // Column 11 is the first character's ink column: rows 2 to 10 of the box at y = 0 ("0") and of
    // the box at y = 45 ("50"); everything else in it down to y = 60 is white.
    std::string column;
    for (int y = 0; y <= 60; ++y)
        column += PixelLetter(chart->Pixel(11, y));
    std::string expected(61, 'W');
    for (int y = 2; y <= 10; ++y)
        expected[static_cast<std::size_t>(y)] = 'K';
    for (int y = 47; y <= 55; ++y)
        expected[static_cast<std::size_t>(y)] = 'K';
    EXPECT_EQ(column, expected);
}

TEST_F(MainFormChart, RightmostColumnHasOnlyTheLabelledLines) {
    for (int y = 0; y < chart->Height(); ++y) {
        const char expected = y % 50 == 0 ? 'G' : 'W';
        ASSERT_EQ(PixelLetter(chart->Pixel(830, y)), expected) << "y=" << y;
    }
}

// A chart that is not at the design size: the form scaled for a 16 px text height, resized before it is
// first shown, or both. FormShow draws at the image's real size, so the bottom rows, the last label
// and the guides right of x = 831 are where that size puts them.
struct OffDesignCase {
    const char* name;
    int textHeight;
    int clientWidth, clientHeight;  // set before the first show; 0 keeps the size the description gives
    int chartWidth, chartHeight;
    friend void PrintTo(const OffDesignCase& c, std::ostream* os) { *os << c.name; }
};

class OffDesignChart : public MainFormFixture, public ::testing::WithParamInterface<OffDesignCase> {
protected:
    OffDesignChart() : MainFormFixture(GetParam().textHeight) {}
};

TEST_P(OffDesignChart, IsDrawnOverTheImagesRealSize) {
    const OffDesignCase& c = GetParam();
    if (c.clientWidth > 0) {
        Form1->SetClientWidth(c.clientWidth);
        Form1->SetClientHeight(c.clientHeight);
    }
    Form1->Show();
    ASSERT_EQ(Form1->Image1->Width(), c.chartWidth);
    ASSERT_EQ(Form1->Image1->Height(), c.chartHeight);
    const TBitmap* chart = Form1->Image1->Bitmap();
    ASSERT_NE(chart, nullptr) << "showing the form did not draw the chart";
    ASSERT_EQ(chart->Width(), c.chartWidth);
    ASSERT_EQ(chart->Height(), c.chartHeight);

    const int lastRow = (c.chartHeight - 1) / 10 * 10;
    const int lastLabelled = (c.chartHeight - 1) / 50 * 50;
    ASSERT_NE(lastRow, lastLabelled) << "the cases end on a tick row below the last label";
    {
        SCOPED_TRACE("last row, y=" + std::to_string(lastRow));
        EXPECT_EQ(NonWhiteInRow(*chart, lastRow), TickRow(c.chartWidth));
    }
    {
        SCOPED_TRACE("last label, y=" + std::to_string(lastLabelled));
        const int digits = static_cast<int>(std::to_string(lastLabelled).size());
        EXPECT_EQ(NonWhiteInRow(*chart, lastLabelled),
                  LabelledRow(c.chartWidth, lastLabelled - 5, lastLabelled, digits));
    }
    {
        // Just above the last row, below the last label's box.
        SCOPED_TRACE("between rows, y=" + std::to_string(lastRow - 2));
        EXPECT_EQ(NonWhiteInRow(*chart, lastRow - 2), GuidesOnly(c.chartWidth));
    }
    for (int y = 0; y < chart->Height(); ++y) {
        const char expected = y % 50 == 0 ? 'G' : 'W';
        ASSERT_EQ(PixelLetter(chart->Pixel(c.chartWidth - 1, y)), expected) << "rightmost column, y=" << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OffDesignChart,
                         ::testing::Values(OffDesignCase{"Scaled", 16, 0, 0, 1029, 18461},
                                           OffDesignCase{"ResizedBeforeShow", 13, 1000, 700, 969, 15000},
                                           OffDesignCase{"ScaledAndResized", 16, 700, 500, 669, 18461}),
                         [](const ::testing::TestParamInfo<OffDesignCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
