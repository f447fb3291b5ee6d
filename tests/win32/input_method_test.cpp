// The grid's input method: the installed one whose description is the grid's ImeName, while the grid
// has the focus; when none has that name nothing changes.

#include "Win32Api.h"

#include "Win32Convert.h"
#include "Win32InputMethod.h"
#include "backend_fixture.h"

namespace {
HKL Layout(std::uintptr_t id) {
    return reinterpret_cast<HKL>(id);
}

std::wstring Describe(HKL layout) {
    switch (reinterpret_cast<std::uintptr_t>(layout)) {
        case 0x0409:
            return L"";
        case 0x0412:
            return L"한국어 입력 시스템 (IME 2000)";
        default:
            return L"Microsoft IME";
    }
}
}  // namespace

TEST(FindInputMethod, MatchesTheWholeDescriptionOnly) {
    const std::vector<HKL> layouts{Layout(0x0409), Layout(0x0411), Layout(0x0412)};
    EXPECT_EQ(FindInputMethod(layouts, L"한국어 입력 시스템 (IME 2000)", &Describe), Layout(0x0412));
    EXPECT_EQ(FindInputMethod(layouts, L"Microsoft IME", &Describe), Layout(0x0411));
    EXPECT_EQ(FindInputMethod(layouts, L"한국어 입력 시스템", &Describe), nullptr);
    // An empty name must not pick the first layout without an input method.
    EXPECT_EQ(FindInputMethod(layouts, L"", &Describe), nullptr);
}

TEST_F(Win32WindowTest, GridFocusWithTheInputMethodNotInstalledLeavesTheLayoutAlone) {
    ASSERT_EQ(FindInputMethod(InstalledLayouts(), Widen(Form1->DBGrid1->ImeName()), &InputMethodDescription),
              nullptr);
    HKL before = GetKeyboardLayout(0);
    Form1->DBGrid1->SetFocus();
    ASSERT_TRUE(Form1->DBGrid1->Focused());
    EXPECT_EQ(GetKeyboardLayout(0), before);
    Form1->PageControl1->SetFocus();
    EXPECT_EQ(GetKeyboardLayout(0), before);
}
