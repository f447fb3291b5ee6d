// The application: WinMain's start-up and shut-down, CreateForm, and how failures reach the error box.

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeBackend.h"
#include "FormDescriptionOverride.h"
#include "Main.h"
#include "NoPixelMemory.h"
#include "RunProgram.h"

namespace {

using ErrorBoxes = std::vector<FakeBackend::ErrorBox>;

// Gives each test its own application and resets the globals that the tests set, so that nothing
// carries over to the next one.
class App : public ::testing::Test {
protected:
    ~App() override {
        // Only the pointer is dropped. The application owns the form and frees it when the app
        // member is destroyed, after this body.
        Form1 = nullptr;
        // A handler left here would run again in the next test that calls WinMain.
        InitProc = nullptr;
    }

    static int RunWinMain() { return WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT); }

    FakeApplication app;
};

// Kept outside the test so that the InitProc lambda, which captures nothing, can reach it.
std::vector<std::string> steps;

TEST_F(App, WinMainInitializesBuildsShowsAndRunsUntilTheFormCloses) {
    steps.clear();
    InitProc = [] {
        // If a form already existed the entry would be "late", so the list compared below checks
        // both that InitProc ran and that it ran before the form was built.
        steps.push_back(Form1 == nullptr && Application->MainForm() == nullptr ? "initialize" : "late");
    };
    // These checks run inside WinMain, while the program is in its loop. A failed ASSERT_NE leaves
    // only this lambda, so WinMain still returns and the checks after it are made.
    app.backend.loopScript = [&] {
        steps.push_back("loop");
        ASSERT_NE(Form1, nullptr);
        EXPECT_EQ(Application->MainForm(), Form1);
        EXPECT_TRUE(Form1->Visible());
        EXPECT_TRUE(app.backend.WindowShown(*Form1));
        EXPECT_NE(Form1->Image1->Bitmap(), nullptr) << "the chart is drawn before the loop starts";
        Form1->WindowCloseRequested();  // the user closes the window
    };

    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"initialize", "loop"}));
    EXPECT_EQ(app.backend.loopRuns, 1);
    EXPECT_EQ(app.backend.quitRequests, 1);
    EXPECT_TRUE(Application->Terminated());
    // Closing the main form hides it and asks the loop to quit, but does not free it, so it can
    // still be examined here.
    ASSERT_NE(Form1, nullptr);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(app.backend.WindowShown(*Form1));
    EXPECT_TRUE(app.backend.errorBoxes.empty());
}

TEST_F(App, AFailingHandlerInsideTheLoopIsShownAndTheProgramGoesOn) {
    app.backend.loopScript = [] {
        Form1->OnMouseWheel = [](TObject*, TShiftState, int, TPoint, bool&) {
            throw Exception("Wheel failed");
        };
        // The handler's exception must be caught within this call. If it escaped, the close
        // request on the next line would not be made and quitRequests would stay 0.
        Form1->WindowMouseWheel(TShiftState(), -120, TPoint{10, 10}, 0);
        Form1->WindowCloseRequested();
    };
    EXPECT_EQ(RunWinMain(), 0);
    // The title comes from the default executable path, and the final full stop is added to the
    // handler's text.
    EXPECT_EQ(app.backend.errorBoxes, (ErrorBoxes{{"ruledchart", "Wheel failed."}}));
    EXPECT_EQ(app.backend.quitRequests, 1);
}

TEST_F(App, ABadFormDescriptionIsShownAndTheLoopNeverRuns) {
    // Chart1 stands on the second line of this text, which is the line the message must name. The
    // override has to live through RunWinMain; its destructor restores the real description for
    // later tests.
    const FormDescriptionOverride bad("object Form1: TForm1\n  object Chart1: TChart\n  end\nend\n");
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(
        app.backend.errorBoxes,
        (ErrorBoxes{{"ruledchart", "TForm1 form description, line 2: class TChart is not registered."}}));
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(app.backend.loopRuns, 0);
    // Building failed before a window was asked for, so there is none to take down.
    EXPECT_TRUE(app.backend.created.empty());
}

TEST_F(App, AFailureThatIsNoExceptionShowsAnEmptyMessage) {
    // An int carries no text, so the box has only a title, but it is still shown and WinMain still
    // returns 0.
    InitProc = [] { throw 42; };
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(app.backend.errorBoxes, (ErrorBoxes{{"ruledchart", ""}}));
    EXPECT_EQ(Form1, nullptr) << "nothing after the failure ran";
    EXPECT_EQ(app.backend.loopRuns, 0);
}

// Pairs a start-up failure with a second failure raised while the first is being reported. Both
// are plain function pointers, so the lambdas in the table below cannot capture anything.
struct ErrorBoxFailure {
    const char* name;
    void (*start)();  // the start-up failure WinMain shows
    void (*show)();   // what the error box raises when asked to show it
    friend void PrintTo(const ErrorBoxFailure& c, std::ostream* os) { *os << c.name; }
};

class ErrorBoxFailures : public App, public ::testing::WithParamInterface<ErrorBoxFailure> {};

// When the error box itself fails, in either of WinMain's two handlers, nothing escapes WinMain: it
// returns 0 and the failure is told on standard error.
TEST_P(ErrorBoxFailures, NothingEscapesWinMain) {
    const ErrorBoxFailure& c = GetParam();
    InitProc = c.start;
    int shown = 0;
    // The presenter takes the place of the backend's error box. It counts before it throws, so the
    // count of 1 expected below also shows that WinMain does not try the box a second time.
    Application->SetErrorBoxPresenter([&](const String&, const String&) {
        ++shown;
        c.show();
    });
    // Differs from the expected 0, so an exception that skipped the assignment would show in the
    // result too.
    int result = -1;
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(result = RunWinMain());
    // Reading the text also ends the capture. The whole output is compared, so one extra line
    // would fail the test.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "An error occurred and could not be shown\n");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(app.backend.loopRuns, 0);
}

// The first half of each name is what start throws and the second what show throws, so both of
// WinMain's handlers meet a failing box. GoogleTest builds test names from these strings, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorBoxFailures,
    ::testing::Values(ErrorBoxFailure{"ExceptionThenException", [] { throw Exception("Cannot start"); },
                                      [] { throw EOutOfResources("No room for the box"); }},
                      ErrorBoxFailure{"ExceptionThenForeignValue", [] { throw Exception("Cannot start"); },
                                      [] { throw 7; }},
                      ErrorBoxFailure{"ForeignValueThenException", [] { throw 42; },
                                      [] { throw EOutOfResources("No room for the box"); }},
                      ErrorBoxFailure{"ForeignValueThenStandardException", [] { throw 42; },
                                      [] { throw std::bad_alloc(); }}),
    [](const ::testing::TestParamInfo<ErrorBoxFailure>& info) { return std::string(info.param.name); });

TEST(AppTitle, ComesFromTheExecutableName) {
    // The file name up to its first dot is "CHART"; the first letter stays and the rest become
    // small, which gives "Chart".
    FakeApplication app("/opt/tools/CHART.viewer.bin");
    EXPECT_EQ(Application->Title(), "Chart");
    InitProc = [] { throw Exception("Cannot start"); };
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 0);
    // Reset by hand, because this test does not use the App fixture.
    InitProc = nullptr;
    EXPECT_EQ(app.backend.errorBoxes, (ErrorBoxes{{"Chart", "Cannot start."}}));
}

// Records the reference CreateForm was given, as the form's constructor sees it.
class ProbeForm : public TForm {
public:
    // Static, so that the constructor can read the very variable CreateForm was given. It must be
    // null beforehand, or an old value could pass for the new form.
    static inline ProbeForm* reference = nullptr;
    explicit ProbeForm(TComponent* owner) : TForm(owner), seenWhileBuilding(reference) {}
    ProbeForm* const seenWhileBuilding;
};

// Notes whether the reference already pointed at this object, then throws. The note is static
// because the object no longer exists once its constructor has failed.
class FailingForm : public TForm {
public:
    static inline FailingForm* reference = nullptr;
    static inline bool seenWhileBuilding = false;
    explicit FailingForm(TComponent* owner) : TForm(owner) {
        seenWhileBuilding = reference == this;
        throw EReadError("cannot build");
    }
};

TEST_F(App, CreateFormSetsTheReferenceBeforeBuildingAndMakesTheFirstFormMain) {
    ProbeForm::reference = nullptr;
    Application->CreateForm(ProbeForm::reference);
    ProbeForm* first = ProbeForm::reference;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->seenWhileBuilding, first);
    EXPECT_EQ(first->Owner(), Application);
    EXPECT_EQ(Application->MainForm(), first);

    // A separate variable, so that ProbeForm::reference keeps pointing at the first form.
    ProbeForm* second = nullptr;
    Application->CreateForm(second);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Application->MainForm(), first) << "only the first form becomes the main form";

    FailingForm::reference = nullptr;
    EXPECT_THROW(Application->CreateForm(FailingForm::reference), EReadError);
    EXPECT_TRUE(FailingForm::seenWhileBuilding);
    EXPECT_EQ(FailingForm::reference, nullptr) << "the reference is cleared when building fails";
    // The two probe forms remain; the form that failed is not left among the application's
    // components.
    EXPECT_EQ(Application->ComponentCount(), 2);
    // The application is about to free both forms, and the static would otherwise dangle.
    ProbeForm::reference = nullptr;
}

// An empty expected list means that no box may appear at all, which differs from one box with an
// empty message.
struct HandlerFailure {
    const char* name;
    void (*raise)();
    ErrorBoxes expected;
    friend void PrintTo(const HandlerFailure& c, std::ostream* os) { *os << c.name; }
};

class HandlerFailures : public App, public ::testing::WithParamInterface<HandlerFailure> {};

// Whatever an OnShow handler raises is reported, and the form is shown anyway.
TEST_P(HandlerFailures, AreReportedAndTheFormStillShows) {
    const HandlerFailure& c = GetParam();
    auto* form = new TForm(Application);  // the application frees it
    form->OnShow = [&c](TObject*) { c.raise(); };
    // The handler runs during this call, so whatever it raises must be caught inside Show for the
    // form to become visible and the checks to be reached.
    form->Show();
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(app.backend.WindowShown(*form));
    EXPECT_EQ(app.backend.errorBoxes, c.expected);
}

// "No room." already ends in a full stop and gains no second one. Abort is silent. bad_alloc gets
// a message of its own, while any other standard exception is treated like a thrown number: its
// text "lost" is not shown.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HandlerFailures,
    ::testing::Values(
        HandlerFailure{"Exception", [] { throw Exception("Cannot draw"); }, {{"ruledchart", "Cannot draw."}}},
        HandlerFailure{"ExceptionEndingInAFullStop",
                       [] { throw EOutOfResources("No room."); },
                       {{"ruledchart", "No room."}}},
        HandlerFailure{"Abort", [] { Abort(); }, {}},
        HandlerFailure{"OutOfMemory", [] { throw std::bad_alloc(); }, {{"ruledchart", "Out of memory."}}},
        HandlerFailure{"NotAnException", [] { throw 42; }, {{"ruledchart", ""}}},
        HandlerFailure{"StandardException", [] { throw std::runtime_error("lost"); }, {{"ruledchart", ""}}}),
    [](const ::testing::TestParamInfo<HandlerFailure>& info) { return std::string(info.param.name); });

TEST_F(App, AChartTooLargeForMemoryIsReportedAndTheFormStillShows) {
    // Built before the allocator is replaced, so that the failure falls in Show, where the chart
    // is drawn.
    Application->CreateForm(Form1);
    {
        // The inner block puts the real allocator back before the results are checked.
        const NoPixelMemory noMemory;
        Form1->Show();
    }
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form1->Image1->Bitmap(), nullptr);
    EXPECT_EQ(app.backend.errorBoxes,
              (ErrorBoxes{{"ruledchart", "Out of memory: cannot create a bitmap of 831 x 15000 pixels."}}));
}

struct TextCase {
    std::string in;
    std::string out;
};

// A full stop is added when the last character's code is above the full stop's.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersAboveIt) {
    // The full stop is code 46. The slash is 47, so "a/" gains one; the hyphen (45), closing
    // bracket (41), exclamation mark (33), space (32) and newline (10) do not. The last byte of
    // "café" in UTF-8 is 0xA9, which has to compare as 169: read as a negative char it would fall
    // below 46. Empty text stays empty.
    const TextCase cases[] = {
        {"abc", "abc."},   {"1", "1."},
        {"why?", "why?."}, {"done.", "done."},
        {"wow!", "wow!"},  {"(x)", "(x)"},
        {"", ""},          {"a-", "a-"},
        {"a/", "a/."},     {"trailing ", "trailing "},
        {"café", "café."}, {"line\n", "line\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE("'" + c.in + "'");
        EXPECT_EQ(ErrorBoxText(c.in), c.out);
    }
}

struct TitleCase {
    std::string path;
    // Each character here is a separator by itself, so a backslash and a slash together split at
    // either.
    std::string separators;
    std::string title;
};

// The file name up to its first dot; its first character as it is, every later letter small, in
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic alike, whatever the C library's locale; bytes
// that are no UTF-8 kept as they are.
TEST(TitleFromExecutable, IsTheFileNameUpToItsFirstDotWithTheRestInLowerCase) {
    // The directory is cut off before the first dot is looked for, so "/a.b/Tool.v2.bin" gives
    // "Tool", and a path ending in a separator gives an empty title. In the last case the
    // backslash does not separate, so the whole path is the name and "Dir" and "App" become small.
    // After malformed bytes the conversion carries on: the Y behind \xC1\x81 still becomes y. The
    // literal with \x80 is split in two because the hex escape would otherwise take in the C and D
    // that follow.
    const TitleCase cases[] = {
        {"/usr/bin/ruledchart", "/", "ruledchart"},
        {"/x/RuledChart.exe", "/", "Ruledchart"},
        {"/a.b/Tool.v2.bin", "/", "Tool"},
        {"MYAPP", "/", "Myapp"},
        {"/usr/bin/", "/", ""},
        {"", "/", ""},
        {"/opt/A1-B_C D", "/", "A1-b_c d"},
        // Latin-1 and Latin Extended-A; the multiplication sign is no letter.
        {"/opt/ÉCOLE.bin", "/", "École"},
        {"/opt/XÀÉÎÕÜÆØÞ×ß", "/", "Xàéîõüæøþ×ß"},
        {"/opt/ŁÓDŹ", "/", "Łódź"},
        {"/opt/XĀĲĹĽŊŸŹŽİ", "/", "Xāĳĺľŋÿźži"},
        {"/opt/ñANDÚ", "/", "ñandú"},
        // Greek and Cyrillic.
        {"/opt/ΑΘΗΝΑ.exe", "/", "Αθηνα"},
        {"/opt/ΆΈΉΊΌΎΏΪΫΩ", "/", "Άέήίόύώϊϋω"},
        {"/opt/МОСКВА", "/", "Москва"},
        {"/opt/ЁЖИКЀЏ", "/", "Ёжикѐџ"},
        {"/opt/XѢҐӀӁӐԮ", "/", "Xѣґӏӂӑԯ"},
        // Other scripts and symbols stay as they are.
        {"/opt/A日本Ω€", "/", "A日本ω€"},
        // Malformed UTF-8: a stray continuation byte, a cut-off sequence, an over-long 'A'.
        {"/opt/AB\x80"
         "CD",
         "/",
         "Ab\x80"
         "cd"},
        {"/opt/AB\xC3", "/", "Ab\xC3"},
        {"/opt/X\xC1\x81Y", "/", "X\xC1\x81y"},
        {"/opt/\xC3\x89\xC3", "/", "\xC3\x89\xC3"},
        // Which characters separate directories is the window system's to say.
        {"C:\\Program Files\\RuledChart.EXE", "\\/", "Ruledchart"},
        {"C:/Tools\\sub/TOOL.exe", "\\/", "Tool"},
        {"C:\\Dir\\App", "/", "C:\\dir\\app"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE("'" + c.path + "' with separators '" + c.separators + "'");
        EXPECT_EQ(TitleFromExecutable(c.path, c.separators), c.title);
    }
}

TEST(AppTitle, UsesTheWindowSystemsDirectorySeparators) {
    // Here the separators reach the title through the backend. With "/" alone the title would be
    // the whole path up to the dot, in small letters after the C.
    FakeApplication app("C:\\Tools\\Charts\\RULED.EXE", "\\/");
    EXPECT_EQ(Application->Title(), "Ruled");
}

// The process's run: the back end and the application exist for exactly the run, whether WinMain
// returns or a failure leaves the start-up early.
struct RunCase {
    const char* name;
    // Throws when the application exists but no form has been built.
    bool beforeFails;
    // Throws after the form is shown, so there are windows to take down.
    bool winMainFails;
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

// Does without FakeApplication, since RunProgram itself must create and free the application and
// install the backend.
class ProgramRun : public ::testing::TestWithParam<RunCase> {
protected:
    ~ProgramRun() override { Form1 = nullptr; }
};

TEST_P(ProgramRun, FreesTheApplicationAndUninstallsTheBackEndHoweverItEnds) {
    // An application left over from another test would make the checks at the end meaningless, so
    // the test stops here.
    ASSERT_EQ(Application, nullptr);
    // Belongs to the test rather than to the run, so its records can still be read once RunProgram
    // has finished.
    FakeBackend backend;
    bool sawApplication = false;
    const auto before = [&] {
        // Noted before the possible throw, so it is checked in all three cases.
        sawApplication = Application != nullptr && HasBackend();
        if (GetParam().beforeFails)
            throw EInvalidOperation("the set-up failed");
    };
    const auto winMain = [&] {
        Application->CreateForm(Form1);
        Form1->Show();
        if (GetParam().winMainFails)
            throw EInvalidOperation("the program failed");
        // Not 0, so that the test can tell WinMain's own result from a default one.
        return 7;
    };
    if (GetParam().beforeFails || GetParam().winMainFails) {
        // The failure must reach the caller, and the checks below then show that the clean-up
        // happened on the way out.
        EXPECT_THROW(RunProgram(backend, before, winMain), EInvalidOperation);
    } else {
        EXPECT_EQ(RunProgram(backend, before, winMain), 7);
    }
    EXPECT_TRUE(sawApplication);
    EXPECT_EQ(Application, nullptr);
    EXPECT_FALSE(HasBackend());
    // When the set-up fails no form is built, and both counts are 0.
    EXPECT_EQ(backend.destroyed.size(), backend.created.size()) << "every window made was taken down";
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramRun,
                         ::testing::Values(RunCase{"WinMainReturns", false, false},
                                           RunCase{"TheSetUpFails", true, false},
                                           RunCase{"WinMainFails", false, true}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

}  // namespace
