// Controls destroyed while the form has the focus on them, or on a control inside them: the form
// forgets the focus before the control's memory goes, so the next wheel event, Tab or activation
// reaches only live controls (the sanitizer build reads freed memory otherwise).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "MainFormFixture.h"

namespace {

struct DestructionCase {
    const char* name;
    std::function<TWinControl*(TForm1&)> destroyed;  // the control deleted while the chart has the focus
    friend void PrintTo(const DestructionCase& c, std::ostream* os) { *os << c.name; }
};

class ControlDestruction : public MainFormFixture, public ::testing::WithParamInterface<DestructionCase> {};

TEST_P(ControlDestruction, TheFormForgetsTheFocusAndKeepsWorking) {
    ShowAndActivate();
    Form1->FocusControl(Form1->ScrollBox1);
    ASSERT_EQ(Form1->ActiveControl(), Form1->ScrollBox1);

    delete GetParam().destroyed(*Form1);

    EXPECT_EQ(Form1->ActiveControl(), nullptr);
    bool wheeled = false;
    Form1->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
        wheeled = true;
        handled = true;
    };
    Form1->WindowMouseWheel(TShiftState{}, -120, TPoint{0, 0}, 0);
    EXPECT_TRUE(wheeled) << "the wheel event reaches the form";
    Form1->SelectNext(true);
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    Form1->WindowActivated();
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
}

INSTANTIATE_TEST_SUITE_P(
    Focused, ControlDestruction,
    ::testing::Values(DestructionCase{"TheFocusedControl", [](TForm1& f) { return f.ScrollBox1; }},
                      DestructionCase{"ItsParent", [](TForm1& f) { return f.Panel1; }},
                      DestructionCase{"ItsParentsParent", [](TForm1& f) { return f.TabSheet2; }}),
    [](const ::testing::TestParamInfo<DestructionCase>& info) { return info.param.name; });

using FormDestruction = MainFormFixture;

TEST_F(FormDestruction, WithTheFocusOnAControlFreesEveryWindow) {
    ShowAndActivate();
    Form1->FocusControl(Form1->ScrollBox1);
    delete Form1;
    Form1 = nullptr;
    EXPECT_EQ(app.backend.destroyed.size(), app.backend.created.size());
}

}  // namespace
