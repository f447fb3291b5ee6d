// A handler that raises shows the system's error box, with the application's title, the message with
// its full stop and an OK button; Return dismisses it and the program goes on.

#include "Win32Api.h"

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "Exception.h"
#include "TPanel.h"
#include "Win32Convert.h"
#include "Win32Window.h"
#include "backend_fixture.h"

namespace {
struct SeenBox {
    bool found = false;
    std::wstring title;
    std::vector<std::wstring> texts;
    bool hasOkButton = false;
    bool errorIcon = false;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM data) {
    auto& seen = *reinterpret_cast<SeenBox*>(data);
    wchar_t className[64] = {}, text[256] = {};
    GetClassNameW(child, className, 64);
    GetWindowTextW(child, text, 256);
    std::wstring caption = text;
    std::erase(caption, L'&');
    if (lstrcmpiW(className, L"Button") == 0 && caption == L"OK" && GetDlgCtrlID(child) == IDOK)
        seen.hasOkButton = true;
    else if (lstrcmpiW(className, L"Static") == 0 && !caption.empty())
        seen.texts.push_back(caption);
    else if (lstrcmpiW(className, L"Static") == 0 && SendMessageW(child, STM_GETICON, 0, 0) != 0)
        seen.errorIcon = true;
    return TRUE;
}

// Waits for the error box titled `title` on another thread, reads it, and presses Return in it.
SeenBox ReadAndDismiss(const std::wstring& title) {
    SeenBox seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    HWND box = nullptr;
    while (box == nullptr && std::chrono::steady_clock::now() < deadline) {
        box = FindWindowW(L"#32770", title.c_str());
        if (box == nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (box == nullptr)
        return seen;
    seen.found = true;
    wchar_t text[256] = {};
    GetWindowTextW(box, text, 256);
    seen.title = text;
    EnumChildWindows(box, &CollectChild, reinterpret_cast<LPARAM>(&seen));
    HWND ok = GetDlgItem(box, IDOK);
    PostMessageW(ok != nullptr ? ok : box, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(ok != nullptr ? ok : box, WM_KEYUP, VK_RETURN, 0);
    return seen;
}
}  // namespace

TEST_F(Win32WindowTest, RaisingHandlerShowsTheErrorBoxAndReturnDismissesIt) {
    const TMouseWheelEvent original = Form1->OnMouseWheel;
    Form1->OnMouseWheel = [](TObject*, TShiftState, int, TPoint, bool&) {
        throw Exception("The wheel handler failed");
    };
    const std::wstring title = Widen(Application->Title());
    SeenBox seen;
    std::thread reader([&] { seen = ReadAndDismiss(title); });
    // The box is modal inside this call; it returns once Return has closed it.
    Wheel(Window(Form1->ScrollBox1), -120);
    reader.join();

    ASSERT_TRUE(seen.found) << "no error box titled " << Application->Title();
    EXPECT_EQ(seen.title, title);
    EXPECT_EQ(seen.texts, std::vector<std::wstring>{L"The wheel handler failed."});
    EXPECT_TRUE(seen.hasOkButton);
    EXPECT_TRUE(seen.errorIcon);

    // The program goes on: the window is still there and the wheel works again.
    Form1->OnMouseWheel = original;
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(IsWindowVisible(Window(Form1)));
    Wheel(Window(Form1->ScrollBox1), -120);
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 8);
}

namespace {
// A window whose painting raises, as painting that failed to make a font or a brush would, after
// selecting a font into the paint's DC, as such painting does.
class PaintingRaises : public Win32Window {
public:
    using Win32Window::Win32Window;
    std::set<HDC> dcs;  // every DC a paint was given

protected:
    void Paint(HDC dc, const RECT&) override {
        dcs.insert(dc);
        SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
        throw EOutOfResources("Cannot create the font");
    }
};
}  // namespace

// Each failure is reported and its paint still ends: the paint's DC goes back to the system (and is
// handed out again) instead of one DC being lost per failed paint, and nothing is left to repaint.
TEST_F(Win32WindowTest, PaintThatRaisesIsReportedAndStillEnds) {
    std::vector<String> errors;
    const auto previous = Application->SetErrorBoxPresenter(
        [&](const String&, const String& message) { errors.push_back(message); });
    TPanel panel(nullptr);
    PaintingRaises window(BackendUnderTest(), panel);
    window.Create(Window(Form1));
    SetWindowPos(window.Handle(), HWND_TOP, 0, 0, 40, 40, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    constexpr int kPaints = 50;
    for (int i = 0; i < kPaints; ++i) {
        InvalidateRect(window.Handle(), nullptr, FALSE);
        UpdateWindow(window.Handle());
    }
    Pump();
    Application->SetErrorBoxPresenter(previous);

    EXPECT_EQ(errors, std::vector<String>(kPaints, "Cannot create the font."));
    EXPECT_LE(window.dcs.size(), 2u) << "failed paints kept their DCs: " << window.dcs.size() << " for "
                                     << kPaints << " paints";
    RECT pending{};
    EXPECT_FALSE(GetUpdateRect(window.Handle(), &pending, FALSE));
}
