// Start-up when memory runs out: WinMain on the display-less back end (Initialize, building the main
// form from its description, showing it and drawing the chart in FormShow) is run once for every
// allocation a clean start-up makes, failing exactly that one. Each run must end with the failure in the
// error box, Form1 null when the form could not be built, every window the core thinks it has known to
// the back end, and every block given back once the application is gone.
//
// Each run has a process of its own, forked before anything has started up: the program starts up once
// per process, and its first start-up also fills lasting tables (the registered control classes, the
// handle table) whose allocations must fail too. A child that leaks fails at exit under LeakSanitizer.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AllocationFaults.h"
#include "FakeBackend.h"
#include "Main.h"
#include "NoPixelMemory.h"

namespace {

// Pixel memory counts as one allocation like any other.
class CountedPixelMemory {
public:
    CountedPixelMemory() : previous_(TBitmap::SetAllocator({&Allocate, &Release})) {}
    ~CountedPixelMemory() { TBitmap::SetAllocator(previous_); }
    CountedPixelMemory(const CountedPixelMemory&) = delete;
    CountedPixelMemory& operator=(const CountedPixelMemory&) = delete;

    // Which counted allocation the last pixel request was.
    static inline long lastRequest = 0;

private:
    static void* Allocate(std::size_t bytes) {
        const bool allowed = AllocationFaults::TakeAllocation();
        lastRequest = AllocationFaults::Counted();
        if (!allowed)
            return nullptr;
        void* pixels = std::calloc(bytes, 1);
        if (pixels == nullptr)
            AllocationFaults::GiveBack();
        return pixels;
    }
    static void Release(void* pixels, std::size_t) {
        std::free(pixels);
        AllocationFaults::GiveBack();
    }

    TBitmap::Allocator previous_;
};

// Where a start-up stopped, as the user can tell.
enum class Stage { Building, CreatingWindows, Drawing, Completed };

const char* StageName(Stage stage) {
    switch (stage) {
        case Stage::Building:
            return "CreateForm (reading the description, building the controls)";
        case Stage::CreatingWindows:
            return "Run: creating the windows";
        case Stage::Drawing:
            return "FormShow: drawing the chart";
        case Stage::Completed:
            return "none: start-up completed";
    }
    return "?";
}

struct StartUp {
    long allocations = 0;  // counted from WinMain's start to the message loop (or to its return)
    bool failed = false;   // the armed allocation was reached and failed
    bool quiet = false;    // it was a nothrow request
    int exitCode = -1;
    std::vector<FakeBackend::ErrorBox> boxes;
    Stage stage = Stage::Completed;
    std::vector<std::string> faults;  // broken promises found after the run
    long leaked = 0;                  // blocks still held after the application was freed
};

bool WindowExists(const FakeBackend& backend, const TWinControl* control) {
    const auto made = std::count(backend.created.begin(), backend.created.end(), control);
    const auto gone = std::count(backend.destroyed.begin(), backend.destroyed.end(), control);
    return made > gone;
}

// Every windowed control of the form has a handle exactly when the back end holds its window.
void CheckWindows(const FakeBackend& backend, TComponent& owner, std::vector<std::string>& faults) {
    auto* win = dynamic_cast<TWinControl*>(&owner);
    if (win != nullptr && win->HandleAllocated() != WindowExists(backend, win))
        faults.push_back(owner.Name() + (win->HandleAllocated() ? " has a handle but no window"
                                                                : " has a window but no handle"));
    for (int i = 0; i < owner.ComponentCount(); ++i)
        CheckWindows(backend, *owner.Components(i), faults);
}

// One start-up as WinMain does it, the allocation numbered `failAt` failing (none when 0).
StartUp RunStartUp(long failAt) {
    StartUp run;
    const long before = AllocationFaults::Live();
    long kept = 0;  // blocks of the copied results below, which outlive the application
    {
        FakeApplication app;
        bool loopRan = false;
        app.backend.loopScript = [&] {
            // Start-up ends where the message loop begins; the user closes the window at once.
            AllocationFaults::Disarm();
            loopRan = true;
            Form1->WindowCloseRequested();
        };
        AllocationFaults::Arm(failAt);
        run.exitCode = WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT);
        run.allocations = AllocationFaults::Disarm();
        run.failed = AllocationFaults::Failed();
        run.quiet = AllocationFaults::FailedQuietly();
        const long beforeCopy = AllocationFaults::Live();
        run.boxes = app.backend.errorBoxes;

        if (Form1 != static_cast<TForm1*>(Application->MainForm()))
            run.faults.push_back("Form1 is not the main form");
        if (Form1 == nullptr) {
            run.stage = Stage::Building;
            if (!app.backend.created.empty())
                run.faults.push_back("windows were made for a form that was never built");
        } else {
            // Once the form is built, only FormShow's failures are reported with the loop still to run.
            run.stage =
                !loopRan ? Stage::CreatingWindows : (run.boxes.empty() ? Stage::Completed : Stage::Drawing);
            CheckWindows(app.backend, *Form1, run.faults);
            if (loopRan && !app.backend.WindowShown(*Form1) && Form1->Visible())
                run.faults.push_back("the form is visible but its window is not shown");
        }
        if (loopRan && run.stage == Stage::Building)
            run.faults.push_back("the message loop ran without a form");
        kept = AllocationFaults::Live() - beforeCopy;
    }
    Form1 = nullptr;
    run.leaked = AllocationFaults::Live() - before - kept;
    return run;
}

TEST(AllocationFaults, FailsExactlyTheArmedAllocation) {
    AllocationFaults::Arm(2);
    auto* first = new int(1);
    EXPECT_THROW((void)new int(2), std::bad_alloc);
    auto* third = new (std::nothrow) int(3);
    const long counted = AllocationFaults::Disarm();
    EXPECT_TRUE(AllocationFaults::Failed());
    EXPECT_EQ(counted, 3);
    EXPECT_NE(third, nullptr);
    delete first;
    delete third;
}

// Runs `body` in a child process and returns what it wrote; `exitedCleanly` tells whether the child
// ended with status 0 (LeakSanitizer makes a child that leaked end otherwise).
std::string InChild(const std::function<std::string()>& body, bool& exitedCleanly) {
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        close(channel[0]);
        const std::string report = body();
        for (std::size_t sent = 0; sent < report.size();) {
            const ssize_t n = write(channel[1], report.data() + sent, report.size() - sent);
            if (n <= 0)
                std::_Exit(2);
            sent += static_cast<std::size_t>(n);
        }
        close(channel[1]);
        std::exit(0);  // through the exit handlers, where LeakSanitizer looks for leaks
    }
    close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return report;
}

// What a clean first start-up costs: allocations, which of them is the chart's pixels, and the blocks
// its lasting tables keep.
struct CleanStartUp {
    long allocations = 0;
    long pixelRequest = 0;
    long lasting = 0;
};

// A first start-up with allocation k failing, then another (which finishes filling any lasting table
// the failure interrupted). Its report: the stage, whether the failure was a nothrow request, and
// the error box's message on the first three lines, then one line per broken promise.
std::string FailedStartUpReport(long k, const CleanStartUp& clean) {
    const CountedPixelMemory pixels;
    const StartUp run = RunStartUp(k);
    StartUp after;
    {
        // The chart is refused its pixels, which leaves the drawing out: it is not what is tested here.
        const NoPixelMemory noPixels;
        after = RunStartUp(0);
    }
    std::ostringstream report;
    report << static_cast<int>(run.stage) << "\n"
           << run.quiet << "\n"
           << (run.boxes.size() == 1 ? run.boxes.front().message : String()) << "\n";
    const auto fault = [&](const std::string& what) { report << what << "\n"; };
    if (!run.failed)
        fault("the start-up did not reach this allocation");
    if (run.exitCode != 0)
        fault("WinMain returned " + std::to_string(run.exitCode));
    if (run.quiet) {
        // Who asks without an exception has a way round a refusal (std::stable_sort sorts in place):
        // the start-up must complete as if nothing had happened.
        if (run.stage != Stage::Completed || !run.boxes.empty())
            fault("a refused nothrow request was not gone round");
    } else if (run.stage == Stage::Completed) {
        fault("the failure went unnoticed: the form started as if nothing had happened");
    } else if (run.boxes.size() != 1) {
        fault(std::to_string(run.boxes.size()) + " error boxes");
    } else {
        const String expected = k == clean.pixelRequest
                                    ? "Out of memory: cannot create a bitmap of 831 x 15000 pixels."
                                    : "Out of memory.";
        if (run.boxes.front().message != expected || run.boxes.front().title != "ruledchart")
            fault("the box said \"" + run.boxes.front().title + ": " + run.boxes.front().message +
                  "\", not \"ruledchart: " + expected + "\"");
    }
    for (const std::string& broken : run.faults)
        fault(broken);
    if (after.stage != Stage::Drawing || after.boxes.size() != 1 || !after.faults.empty())
        fault("the start-up after it went wrong");
    if (run.leaked + after.leaked != clean.lasting)
        fault(std::to_string(run.leaked + after.leaked - clean.lasting) + " blocks not given back");
    return report.str();
}

TEST(StartUpOutOfMemory, EveryAllocationFailedInTurnIsReportedAndLeavesNothingBehind) {
    bool exitedCleanly = false;
    std::istringstream cleanReport(InChild(
        [] {
            const CountedPixelMemory pixels;
            CleanStartUp clean;
            const StartUp first = RunStartUp(0);
            clean.allocations = first.allocations;
            clean.pixelRequest = CountedPixelMemory::lastRequest;
            clean.lasting = first.leaked;
            const StartUp second = RunStartUp(0);
            const bool ok = first.stage == Stage::Completed && first.boxes.empty() && first.faults.empty() &&
                            second.stage == Stage::Completed && second.leaked == 0;
            return std::to_string(ok) + " " + std::to_string(clean.allocations) + " " +
                   std::to_string(clean.pixelRequest) + " " + std::to_string(clean.lasting) + " " +
                   std::to_string(second.allocations);
        },
        exitedCleanly));
    bool ok = false;
    CleanStartUp clean;
    long later = 0;
    cleanReport >> ok >> clean.allocations >> clean.pixelRequest >> clean.lasting >> later;
    ASSERT_TRUE(exitedCleanly && ok) << "a start-up without failures went wrong";
    ASSERT_GT(clean.pixelRequest, 0) << "the chart's pixels were not requested during start-up";

    std::map<std::tuple<int, bool, String>, long> seen;  // (stage, nothrow, what the box said) -> runs
    std::vector<std::string> problems;
    for (long k = 1; k <= clean.allocations; ++k) {
        std::istringstream report(InChild([&] { return FailedStartUpReport(k, clean); }, exitedCleanly));
        int stage = 0;
        bool quiet = false;
        String message;
        std::string line;
        report >> stage >> quiet;
        report.ignore();
        std::getline(report, message);
        const std::string where = "allocation " + std::to_string(k) + "/" +
                                  std::to_string(clean.allocations) + " (" +
                                  StageName(static_cast<Stage>(stage)) + "): ";
        if (!exitedCleanly)
            problems.push_back(where + "the process did not end cleanly (a crash, or a leak at exit)");
        while (std::getline(report, line))
            problems.push_back(where + line);
        seen[{stage, quiet, message}] += 1;
    }

    std::cout << "First start-up: " << clean.allocations
              << " allocations, each failed in turn (the chart's pixels are number " << clean.pixelRequest
              << "; a later start-up in the same process makes " << later << ")\n";
    for (const auto& [key, runs] : seen)
        std::cout << "  " << StageName(static_cast<Stage>(std::get<0>(key)))
                  << (std::get<1>(key) ? ", nothrow request" : "") << ": " << runs << " runs, box \""
                  << std::get<2>(key) << "\"\n";
    std::string first;
    for (std::size_t i = 0; i < std::min<std::size_t>(problems.size(), 20); ++i)
        first += problems[i] + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " faults; the first:\n" << first;
}

}  // namespace
