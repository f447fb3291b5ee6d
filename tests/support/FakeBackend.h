#pragma once

// A window system without a display, for tests. It keeps a record of everything the class library
// asks of it and answers text questions as FakeTextRasterizer does: fixed metrics and one
// predictable glyph.

#include <functional>
#include <map>
#include <vector>

#include "IBackend.h"
#include "TAccessibleObject.h"
#include "Types.h"

class FakeBackend : public IBackend {
public:
    struct BoundsCall {
        TWinControl* control;
        TRect bounds;  // the control's bounds at the time of the call
    };
    struct InvalidateCall {
        TWinControl* control;
        TRect rect;
    };
    struct ScrollCall {
        TWinControl* control;
        int dx;
        int dy;
    };
    struct AccessibleCall {
        TWinControl* control;
        int part;
        TAccessibleChange change;
        TAccessibleObject object;  // what the object said at the time of the call
    };
    struct ErrorBox {
        String title;
        String message;
        friend bool operator==(const ErrorBox&, const ErrorBox&) = default;
    };

    // Settings; change them before the code under test asks.
    int textHeight = 13;
    int textAscent = 10;
    // When set, the text height of a font of each pixel size, in place of textHeight.
    std::function<int(int pixelSize)> textHeightOf;
    String executablePath = "/usr/bin/ruledchart";
    String pathSeparators = "/";
    // The user's actions while the message loop runs: RunMessageLoop calls it once, then returns.
    // With none set, RunMessageLoop returns at once.
    std::function<void()> loopScript;

    // What was asked, in order.
    std::vector<TWinControl*> created;
    std::vector<TWinControl*> destroyed;
    std::vector<BoundsCall> boundsCalls;
    std::map<const TWinControl*, bool> visibility;  // the last visibility set per window
    std::vector<InvalidateCall> invalidated;
    std::vector<ScrollCall> scrolls;
    std::vector<TWinControl*> focusTargets;
    std::vector<ErrorBox> errorBoxes;
    std::vector<AccessibleCall> accessibleChanges;
    std::vector<TFontDesc> glyphFonts;  // the font of each glyph asked for
    int loopRuns = 0;
    int quitRequests = 0;

    // Whether the window of `control` exists and was last made visible.
    bool WindowShown(const TWinControl& control) const;
    // The scrolls asked of one control's window.
    std::vector<ScrollCall> ScrollsOf(const TWinControl& control) const;

    void CreateWindow(TWinControl& control) override;
    void DestroyWindow(TWinControl& control) override;
    void SetWindowBounds(TWinControl& control) override;
    void SetWindowVisible(TWinControl& control, bool visible) override;
    void UpdateWindowState(TWinControl& control) override;
    void InvalidateRect(TWinControl& control, const TRect& clientRect) override;
    void ScrollWindow(TWinControl& control, int dx, int dy) override;
    void SetFocus(TWinControl& control) override;
    void RunMessageLoop() override;
    void QuitMessageLoop() override;
    TTextMetric TextMetrics(const TFontDesc& font) override;
    TGlyph RasterizeGlyph(const TFontDesc& font, char32_t codePoint) override;
    void ShowErrorBox(const String& title, const String& message) override;
    String ExecutablePath() override;
    String PathSeparators() override;
    TPlatformMetrics Metrics() override { return metrics; }
    void AccessibleChanged(TWinControl& control, int part, TAccessibleChange change) override;
    // What Metrics() reports: the design's sizes unless a test sets others.
    TPlatformMetrics metrics;
};

// Installs a FakeBackend and creates the global Application on it for the lifetime of this object;
// the destructor frees the application (and so its forms) and puts back what was there before.
class FakeApplication {
public:
    explicit FakeApplication(const String& executablePath = "/usr/bin/ruledchart",
                             const String& pathSeparators = "/");
    ~FakeApplication();
    FakeApplication(const FakeApplication&) = delete;
    FakeApplication& operator=(const FakeApplication&) = delete;

    FakeBackend backend;

private:
    IBackend* previousBackend_ = nullptr;
};
