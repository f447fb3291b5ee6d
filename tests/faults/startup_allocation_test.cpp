// Start-up when memory runs out: WinMain on the display-less back end (Initialize, building the main
// form from its description, showing it and drawing the chart in FormShow) is run once for every
// allocation a clean start-up makes, failing exactly that one. Each run must end with the failure in the
// error box, Form1 null when the form could not be built, every window the core thinks it has known to
// the back end, and every block given back once the application is gone. LeakSanitizer checks the last
// point again at exit in the sanitizer build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AllocationFaults.h"
#include "FakeBackend.h"
#include "Main.h"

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

TEST(StartUpOutOfMemory, EveryAllocationFailedInTurnIsReportedAndLeavesNothingBehind) {
    const CountedPixelMemory pixels;
    // The first start-up in a process fills lasting tables (the registered control classes, the
    // handle table's buckets); the counted runs come after it.
    const StartUp warmUp = RunStartUp(0);
    ASSERT_TRUE(warmUp.boxes.empty()) << warmUp.boxes.front().message;

    CountedPixelMemory::lastRequest = 0;
    const StartUp clean = RunStartUp(0);
    ASSERT_EQ(clean.stage, Stage::Completed);
    ASSERT_TRUE(clean.boxes.empty());
    ASSERT_TRUE(clean.faults.empty()) << clean.faults.front();
    ASSERT_EQ(clean.leaked, 0);
    const long total = clean.allocations;
    const long pixelRequest = CountedPixelMemory::lastRequest;
    ASSERT_GT(pixelRequest, 0) << "the chart's pixels were not requested during start-up";

    const String outOfMemory = "Out of memory.";
    const String noSurface = "Out of memory: cannot create a bitmap of 831 x 15000 pixels.";
    std::map<std::tuple<Stage, bool, String>, long> seen;  // (stage, nothrow, what the box said) -> runs
    std::vector<std::string> problems;
    for (long k = 1; k <= total; ++k) {
        const StartUp run = RunStartUp(k);
        const auto fault = [&](const std::string& what) {
            problems.push_back("allocation " + std::to_string(k) + "/" + std::to_string(total) + " (" +
                               StageName(run.stage) + "): " + what);
        };
        if (!run.failed)
            fault("the start-up did not reach this allocation");
        if (run.exitCode != 0)
            fault("WinMain returned " + std::to_string(run.exitCode));
        if (run.quiet) {
            // Who asks without an exception has a way round a refusal (std::stable_sort sorts in
            // place): the start-up must complete as if nothing had happened.
            if (run.stage != Stage::Completed || !run.boxes.empty())
                fault("a refused nothrow request was not gone round");
            seen[{run.stage, true, String()}] += 1;
        } else if (run.stage == Stage::Completed) {
            fault("the failure went unnoticed: the form started as if nothing had happened");
        } else if (run.boxes.size() != 1) {
            fault(std::to_string(run.boxes.size()) + " error boxes");
        } else {
            const String& expected = k == pixelRequest ? noSurface : outOfMemory;
            if (run.boxes.front().message != expected || run.boxes.front().title != "ruledchart")
                fault("the box said \"" + run.boxes.front().title + ": " + run.boxes.front().message +
                      "\", not \"ruledchart: " + expected + "\"");
            seen[{run.stage, false, run.boxes.front().message}] += 1;
        }
        for (const std::string& broken : run.faults)
            fault(broken);
        if (run.leaked != 0)
            fault(std::to_string(run.leaked) + " blocks not given back");
    }

    std::cout << "Start-up allocations covered: " << total << " (the chart's pixels are number "
              << pixelRequest << ")\n";
    for (const auto& [key, runs] : seen)
        std::cout << "  " << StageName(std::get<0>(key)) << (std::get<1>(key) ? ", nothrow request" : "")
                  << ": " << runs << " runs, box \"" << std::get<2>(key) << "\"\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " runs went wrong; the first:\n"
                                  <<
        [&] {
            std::string first;
            for (std::size_t i = 0; i < std::min<std::size_t>(problems.size(), 20); ++i)
                first += problems[i] + "\n";
            return first;
        }();
}

}  // namespace
