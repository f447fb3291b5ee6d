// The main window as assistive technology sees it: every control's role, name, description and value,
// and the changes the class library reports to the back end as the user moves the focus and scrolls.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "TTabSheet.h"

namespace {

using Range = TAccessibleObject::Range;
constexpr int kSelf = TWinControl::AccessibleSelf;
constexpr int kMax = 15000 - 476;  // the chart's height less the box's inside
const char* const kChartHelp = "Scroll with Up, Down, Page Up, Page Down, Home and End";

Range Position(int position) {
    return {position, 0, kMax, 8, std::to_string(position)};
}

String ChartName(int top) {
    return "Chart, pixels " + std::to_string(top) + " to " + std::to_string(top + 475) + " of 15000";
}

struct Expected {
    const char* control;
    int part;
    TAccessibleRole role;
    String name;
    String description;
    std::optional<Range> value;
    bool focusable;
    bool focused;
    bool selected = false;
    bool vertical = false;
    friend void PrintTo(const Expected& e, std::ostream* os) { *os << e.control << " part " << e.part; }
};

class Accessibility : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        ShowAndActivate();
    }

    TWinControl* Control(const String& name) {
        if (name == Form1->Name())
            return Form1;
        auto* control = dynamic_cast<TWinControl*>(Form1->FindComponent(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // What the back end was told since the last call, as "control part change: name = value".
    std::vector<String> TakeNotices() {
        std::vector<String> notices;
        for (const FakeBackend::AccessibleCall& call : app.backend.accessibleChanges) {
            static const char* const kChanges[] = {"Focus", "Name", "Description", "Value"};
            String line = call.control->Name() + " " + std::to_string(call.part) + " " +
                          kChanges[static_cast<int>(call.change)] + ": " + call.object.Name;
            if (call.object.Value)
                line += " = " + call.object.Value->Text;
            notices.push_back(line);
        }
        app.backend.accessibleChanges.clear();
        return notices;
    }
};

// Every windowed control and every part, as the window shows at start-up: the page control's tab
// has the focus, the chart is at the top.
TEST_F(Accessibility, EveryControlAndPartAnswersRoleNameDescriptionAndValue) {
    const Expected table[] = {
        {"Form1", kSelf, TAccessibleRole::Window, "Form1", "", std::nullopt, false, false},
        {"PageControl1", kSelf, TAccessibleRole::PageTabList, "Pages", "", std::nullopt, true, false},
        {"PageControl1", 0, TAccessibleRole::PageTab, "TabSheet2", "", std::nullopt, true, true, true},
        {"TabSheet2", kSelf, TAccessibleRole::Pane, "TabSheet2", "", std::nullopt, false, false},
        {"Panel1", kSelf, TAccessibleRole::Pane, "Panel1", "", std::nullopt, false, false},
        {"Panel2", kSelf, TAccessibleRole::Pane, "Panel2", "", std::nullopt, false, false},
        {"DBGrid1", kSelf, TAccessibleRole::Table, "Data grid, 0 rows",
         "No records: the grid is bound to no data", std::nullopt, true, false},
        {"ScrollBox1", kSelf, TAccessibleRole::Chart, ChartName(0), kChartHelp, Position(0), true, false},
        {"ScrollBox1", 0, TAccessibleRole::ScrollBar, "Vertical scroll bar", "", Position(0), false, false,
         false, true},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(testing::PrintToString(e));
        const TWinControl* control = Control(e.control);
        ASSERT_NE(control, nullptr);
        const TAccessibleObject object = control->Accessible(e.part);
        EXPECT_EQ(object.Role, e.role);
        EXPECT_EQ(object.Name, e.name);
        EXPECT_EQ(object.Description, e.description);
        EXPECT_EQ(object.Value, e.value);
        EXPECT_EQ(object.Focusable, e.focusable);
        EXPECT_EQ(object.Focused, e.focused);
        EXPECT_EQ(object.Selected, e.selected);
        EXPECT_EQ(object.Vertical, e.vertical);
        EXPECT_TRUE(object.Shown);
    }
    // The parts listed are all there are.
    const std::pair<const char*, int> partCounts[] = {{"Form1", 0},     {"PageControl1", 1}, {"TabSheet2", 0},
                                                      {"Panel1", 0},    {"Panel2", 0},       {"DBGrid1", 0},
                                                      {"ScrollBox1", 1}};
    for (const auto& [name, count] : partCounts)
        EXPECT_EQ(Control(name)->AccessiblePartCount(), count) << name;
    EXPECT_THROW(Control("ScrollBox1")->Accessible(1), EInvalidOperation);
}

// The user's steps one after another, each with exactly the notices it gives: the focus, named by
// the object that has it, and for every move of the chart its value, the rows in view and its bar's
// value, each told after the change. A step that moves nothing is told nothing.
TEST_F(Accessibility, FocusAndScrollingAreReportedAsTheyHappen) {
    EXPECT_EQ(TakeNotices(), (std::vector<String>{"PageControl1 0 Focus: TabSheet2"})) << "at start-up";

    TScrollBox* box = Form1->ScrollBox1;
    const auto key = [&](WPARAM k) { return [&, k] { SendMessage(box->Handle(), WM_KEYDOWN, k, 0); }; };
    std::uint32_t time = 0;
    const auto wheel = [&](int delta) {
        return [&, delta] {
            time += 1000;
            Form1->WindowMouseWheel(TShiftState(), delta, TPoint{400, 300}, time);
        };
    };
    const auto moved = [](int top) {
        const String position = std::to_string(top);
        return std::vector<String>{"ScrollBox1 -1 Value: " + ChartName(top) + " = " + position,
                                   "ScrollBox1 -1 Name: " + ChartName(top) + " = " + position,
                                   "ScrollBox1 0 Value: Vertical scroll bar = " + position};
    };
    const std::vector<String> nothing;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<String> notices;
    };
    const Step steps[] = {
        {"Tab", [&] { Form1->SelectNext(true); }, {"DBGrid1 -1 Focus: Data grid, 0 rows"}},
        {"Tab", [&] { Form1->SelectNext(true); }, {"ScrollBox1 -1 Focus: " + ChartName(0) + " = 0"}},
        {"Down", key(VK_DOWN), moved(8)},
        {"Page Down", key(VK_NEXT), moved(8 + 476)},
        {"Up", key(VK_UP), moved(476)},
        {"End", key(VK_END), moved(kMax)},
        {"Down at the bottom", key(VK_DOWN), nothing},
        {"End at the bottom", key(VK_END), nothing},
        {"Home", key(VK_HOME), moved(0)},
        {"Page Up at the top", key(VK_PRIOR), nothing},
        {"a wheel notch down", wheel(-120), moved(8)},
        {"a wheel notch up", wheel(120), moved(0)},
        {"a wheel notch up at the top", wheel(120), nothing},
        {"Left, which the chart does not use", key(VK_LEFT), nothing},
        {"Tab back round", [&] { Form1->SelectNext(true); }, {"PageControl1 0 Focus: TabSheet2"}},
        {"Shift+Tab", [&] { Form1->SelectNext(false); }, {"ScrollBox1 -1 Focus: " + ChartName(0) + " = 0"}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(TakeNotices(), step.notices) << step.what;
    }
}

// Assistive technology can move the chart through its value, or its bar's; the move is reported as
// any other.
TEST_F(Accessibility, SettingTheValueScrollsTheChart) {
    TScrollBox* box = Form1->ScrollBox1;
    TakeNotices();
    box->SetAccessibleValue(kSelf, 800);
    EXPECT_EQ(box->VertPosition(), 800);
    box->SetAccessibleValue(0, 20000);
    EXPECT_EQ(box->VertPosition(), kMax);
    EXPECT_EQ(TakeNotices().size(), 6u);
}

// A page's new caption renames its tab; the window system hears of it.
TEST_F(Accessibility, ARenamedPageRenamesItsTab) {
    TakeNotices();
    Form1->TabSheet2->SetCaption("Chart");
    EXPECT_EQ(Form1->PageControl1->Accessible(0).Name, "Chart");
    const std::vector<String> notices = TakeNotices();
    EXPECT_NE(std::find(notices.begin(), notices.end(), "PageControl1 0 Name: Chart"), notices.end())
        << testing::PrintToString(notices);
}

// A taller window shows more of the chart: the rows in view and the last position change, and are
// reported.
TEST_F(Accessibility, ResizingTheWindowRenamesTheChart) {
    TakeNotices();
    Form1->WindowClientResized(862, 706);
    const TAccessibleObject chart = Form1->ScrollBox1->Accessible();
    EXPECT_EQ(chart.Name, "Chart, pixels 0 to 575 of 15000");
    EXPECT_EQ(chart.Value, (Range{0, 0, 15000 - 576, 8, "0"}));
    const std::vector<String> notices = TakeNotices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "ScrollBox1 0 Value: Vertical scroll bar = 0");
    EXPECT_NE(
        std::find(notices.begin(), notices.end(), "ScrollBox1 -1 Name: Chart, pixels 0 to 575 of 15000 = 0"),
        notices.end())
        << testing::PrintToString(notices);
}

}  // namespace
