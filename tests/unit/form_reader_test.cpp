// Reading the main form's description: every fault stops the build with an EReadError that names the
// line and the fault, and leaves nothing behind.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "FakeBackend.h"
#include "FormDescriptionOverride.h"
#include "Main.h"

namespace {

// GoogleTest makes a new fixture for each test, so each starts with its own application. No form
// exists until the test calls BuildFrom, which lets each test choose the description.
class FormReader : public ::testing::Test {
protected:
    // Form1 is a global that outlives the fixture. This body runs before `app` is destroyed, so no
    // later test starts with a pointer left over from this one.
    ~FormReader() override { Form1 = nullptr; }

    // Builds the main form from `text`; returns the EReadError, none when it built.
    std::optional<EReadError> BuildFrom(const std::string& text) {
        // Lives until the function returns, so it covers CreateForm and the checks in the handler.
        FormDescriptionOverride swap(text);
        try {
            Application->CreateForm(Form1);
        } catch (const EReadError& e) {
            // The handler runs after CreateForm has unwound, so these checks see what the failed
            // build left behind. They are EXPECTs because an ASSERT needs a function returning
            // void, and the error must still reach the caller.
            EXPECT_EQ(Form1, nullptr);
            EXPECT_EQ(Application->ComponentCount(), 0) << "the half-built form was not freed";
            EXPECT_EQ(Application->MainForm(), nullptr);
            // Returned as a copy, since the caught exception does not outlive the handler.
            return e;
        }
        return std::nullopt;
    }

    FakeApplication app;
};

// One faulty description and the error it must raise. Only the name is printed, which keeps a text
// of thousands of lines out of the test output.
struct FaultCase {
    const char* name;
    std::string text;
    int line;  // 0: wherever the reader noticed
    std::string fault;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class FormReaderFaults : public FormReader, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FormReaderFaults, RaiseReadErrorNamingLineAndFault) {
    const FaultCase& c = GetParam();
    const std::optional<EReadError> error = BuildFrom(c.text);
    // Stops here if the form built, because everything below dereferences `error`.
    ASSERT_TRUE(error.has_value());
    const std::string& message = error->Message();
    EXPECT_EQ(error->SourceName(), "TForm1 form description");
    // Built from the error's own line number, so the message and Line() must agree even in a case
    // that expects no particular line.
    const std::string prefix = "TForm1 form description, line " + std::to_string(error->Line()) + ": ";
    // A search backwards from position 0 can only match at the start, so the result is 0 or npos.
    ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
    if (c.line > 0) {
        EXPECT_EQ(error->Line(), c.line);
        EXPECT_EQ(message, prefix + c.fault);
    } else {
        // Compares the tail only. The size test comes first because the subtraction would wrap
        // around on a message shorter than the fault. For "the field PageControl1 has no
        // component" the last 39 characters are compared.
        EXPECT_TRUE(message.size() > c.fault.size() &&
                    message.compare(message.size() - c.fault.size(), c.fault.size(), c.fault) == 0)
            << message;
    }
    EXPECT_TRUE(app.backend.created.empty()) << "a window was made for a form that was never built";
}

// Panels nested `depth` levels below the form.
std::string NestedPanels(int depth) {
    std::string text = "object Form1: TForm1\n";
    // Panel Pi lands on line i + 1. The numbered names differ, so the duplicate name fault cannot
    // come before the depth fault.
    for (int i = 1; i <= depth; ++i)
        text += "object P" + std::to_string(i) + ": TPanel\n";
    // Starts at 0 to close the form as well: depth 2 gives three object lines and three ends.
    for (int i = 0; i <= depth; ++i)
        text += "end\n";
    return text;
}

// Most of these texts also lack controls the form has fields for, so they would fail even if the
// intended fault were missed. The exact line and wording show that the intended fault was the one
// raised.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, FormReaderFaults,
    ::testing::Values(
        FaultCase{"UnknownClass", "object Form1: TForm1\n  object Chart1: TChart\n  end\nend\n", 2,
                  "class TChart is not registered"},
        FaultCase{"RootOfAnotherClass", "object Form1: TForm2\nend\n", 1,
                  "the description is of class TForm2, not TForm1"},
        FaultCase{"UnknownProperty", "object Form1: TForm1\n  Left = 1\n  Colour = clRed\nend\n", 3,
                  "TForm1 has no property 'Colour'"},
        FaultCase{"UnknownPropertyOfANestedObject",
                  "object Form1: TForm1\n  object PageControl1: TPageControl\n    Font.Colour = clRed\n  "
                  "end\nend\n",
                  3, "TPageControl has no property 'Font.Colour'"},
        FaultCase{"StringForAnInteger", "object Form1: TForm1\n  Left = '306'\nend\n", 2,
                  "Left: expected an integer but found a string"},
        FaultCase{"IdentifierForAString", "object Form1: TForm1\n  Caption = Form1\nend\n", 2,
                  "Caption: expected a string but found an identifier"},
        FaultCase{"UnknownColour", "object Form1: TForm1\n  Color = clPurple\nend\n", 2,
                  "Color: unknown colour 'clPurple'"},
        FaultCase{"UnknownHandler", "object Form1: TForm1\n  OnShow = FormHide\nend\n", 2,
                  "OnShow: no handler method named FormHide"},
        FaultCase{"WheelHandlerForShow", "object Form1: TForm1\n  OnShow = FormMouseWheel\nend\n", 2,
                  "OnShow: the method FormMouseWheel does not fit a notification event"},
        FaultCase{"ShowHandlerForWheel", "object Form1: TForm1\n\n  OnMouseWheel = FormShow\nend\n", 3,
                  "OnMouseWheel: the method FormShow does not fit a mouse wheel event"},
        FaultCase{"UnterminatedString", "object Form1: TForm1\n  Caption = 'Form1\n  Left = 1\nend\n", 2,
                  "unterminated string"},
        // The text ends on line 4, after the page control's end.
        FaultCase{"MissingEnd", "object Form1: TForm1\n  object PageControl1: TPageControl\n  end\n", 4,
                  "'end' expected for Form1"},
        FaultCase{"TextAfterTheFinalEnd", "object Form1: TForm1\nend\nend\n", 3,
                  "text after the final 'end'"},
        FaultCase{"UnexpectedCharacter", "object Form1: TForm1\n  Left = 1;\nend\n", 2,
                  "unexpected character ';'"},
        FaultCase{"FieldWithNoComponent", "object Form1: TForm1\nend\n", 0,
                  "the field PageControl1 has no component"},
        FaultCase{"FieldOfAnotherClass", "object Form1: TForm1\n  object PageControl1: TPanel\n  end\nend\n",
                  2, "the field PageControl1 does not hold a TPanel"},
        FaultCase{"DuplicateName",
                  "object Form1: TForm1\n  object Spare: TPanel\n  end\n  object Spare: TPanel\n  end\nend\n",
                  4, "a component named 'Spare' already exists"},
        FaultCase{"ComponentNamedLikeTheForm", "object Form1: TForm1\n  object Form1: TPanel\n  end\nend\n",
                  2, "a component named 'Form1' already exists"},
        FaultCase{"ActivePageMissing",
                  "object Form1: TForm1\n  object PageControl1: TPageControl\n    ActivePage = TabSheet9\n  "
                  "end\nend\n",
                  3, "no component named TabSheet9"},
        FaultCase{"ActivePageNotAPage",
                  "object Form1: TForm1\n  object Spare: TPanel\n  end\n  object PageControl1: TPageControl\n"
                  "    ActivePage = Spare\n  end\nend\n",
                  5, "Spare is not a page of PageControl1"},
        FaultCase{
            "ControlInsideAControlThatHoldsNone",
            "object Form1: TForm1\n  object Image1: TImage\n    object Inner: TPanel\n    end\n  end\nend\n",
            3, "Image1 cannot hold the control Inner"},
        // The form is at depth 0 on line 1, so depth 65 is on line 66; nothing deeper is read.
        FaultCase{"NestedTooDeep", NestedPanels(1000), 66, "objects nested more than 64 deep"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(FormReader, SixtyFourLevelsAreNotTooDeep) {
    // Deep nesting is allowed up to the limit; this fails later only for the missing fields.
    const std::optional<EReadError> error = BuildFrom(NestedPanels(64));
    ASSERT_TRUE(error.has_value());
    // The same fault as for an empty form, so the reader got through all 64 levels before it
    // stopped.
    EXPECT_NE(error->Message().find("the field PageControl1 has no component"), std::string::npos)
        << error->Message();
}

TEST_F(FormReader, StringsJoinQuotesCodesAndComments) {
    // Starts from the form's real description, so that no field lacks its component and the build
    // can succeed.
    std::string text(FindFormResource("TForm1"));
    const std::string caption = "Caption = 'Form1'";
    const auto at = text.find(caption);
    ASSERT_NE(at, std::string::npos);
    // The doubled quote gives one quote, #70 is F and #49 is 1, so the pieces join to "It's a " +
    // "F" + "orm" + "1". The line break ends the comment before whatever follows the caption.
    text.replace(at, caption.size(), "Caption = 'It''s a ' + #70'orm' #49  // the title bar\n  ");
    const std::optional<EReadError> error = BuildFrom(text);
    // The message is streamed only when the expectation fails, so an empty `error` is not
    // dereferenced.
    EXPECT_FALSE(error.has_value()) << error->Message();
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->Caption(), "It's a Form1");
}

}  // namespace
