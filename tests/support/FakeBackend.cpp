/*
 * Turns window-system requests into records that a test reads afterwards, in the order they came,
 * and answers text and path questions from settings the test may change first. Control returns to
 * the test through loopScript, which stands in for the user while the message loop runs.
 * FakeApplication ties this to the class library: it installs its backend before creating the
 * global Application, and removes the two in the reverse order.
 */
#include "FakeBackend.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "FakeTextRasterizer.h"
#include "TApplication.h"
#include "TWinControl.h"

bool FakeBackend::WindowShown(const TWinControl& control) const {
    // A control without an entry had no visibility set, or its window was destroyed; both count as
    // not shown.
    const auto found = visibility.find(&control);
    return found != visibility.end() && found->second;
}

std::vector<FakeBackend::ScrollCall> FakeBackend::ScrollsOf(const TWinControl& control) const {
    std::vector<ScrollCall> calls;
    std::copy_if(scrolls.begin(), scrolls.end(), std::back_inserter(calls),
                 [&](const ScrollCall& call) { return call.control == &control; });
    return calls;
}

void FakeBackend::CreateWindow(TWinControl& control) {
    created.push_back(&control);
}

void FakeBackend::DestroyWindow(TWinControl& control) {
    destroyed.push_back(&control);
    // Without this, WindowShown would still report a destroyed window, and a later control at the
    // same address would inherit its state.
    visibility.erase(&control);
}

void FakeBackend::SetWindowBounds(TWinControl& control) {
    boundsCalls.push_back({&control, control.BoundsRect()});
}

void FakeBackend::SetWindowVisible(TWinControl& control, bool visible) {
    visibility[&control] = visible;
}

void FakeBackend::UpdateWindowState(TWinControl&) {}

void FakeBackend::InvalidateRect(TWinControl& control, const TRect& clientRect) {
    invalidated.push_back({&control, clientRect});
}

void FakeBackend::ScrollWindow(TWinControl& control, int dx, int dy) {
    scrolls.push_back({&control, dx, dy});
}

void FakeBackend::SetFocus(TWinControl& control) {
    focusTargets.push_back(&control);
}

void FakeBackend::AccessibleChanged(TWinControl& control, int part, TAccessibleChange change) {
    accessibleChanges.push_back({&control, part, change, control.Accessible(part)});
}

void FakeBackend::RunMessageLoop() {
    // Counted before the script runs, so a script already sees its own run in loopRuns.
    ++loopRuns;
    // Taken out first, so that a script that ends up here again does not run twice.
    const std::function<void()> script = std::exchange(loopScript, nullptr);
    if (script)
        script();
}

void FakeBackend::QuitMessageLoop() {
    // Nothing is stopped here: RunMessageLoop ends when its script returns.
    ++quitRequests;
}

TTextMetric FakeBackend::TextMetrics(const TFontDesc& font) {
    // textHeightOf replaces the height only; the ascent stays textAscent at each size.
    return {textHeightOf ? textHeightOf(font.PixelSize) : textHeight, textAscent};
}

TGlyph FakeBackend::RasterizeGlyph(const TFontDesc& font, char32_t) {
    glyphFonts.push_back(font);
    return FakeTextRasterizer::Glyph();
}

void FakeBackend::ShowErrorBox(const String& title, const String& message) {
    errorBoxes.push_back({title, message});
}

String FakeBackend::ExecutablePath() {
    return executablePath;
}

String FakeBackend::PathSeparators() {
    return pathSeparators;
}

FakeApplication::FakeApplication(const String& executablePath, const String& pathSeparators) {
    backend.executablePath = executablePath;
    backend.pathSeparators = pathSeparators;
    // May be null; the destructor then leaves no backend installed.
    previousBackend_ = HasBackend() ? &Backend() : nullptr;
    SetBackend(&backend);
    // Comes last, so that the paths and the backend are in place for whatever the new application
    // asks.
    Application = new TApplication(nullptr);
}

FakeApplication::~FakeApplication() {
    // The forms go while the backend is still installed, since taking down their windows calls it.
    // The backend member itself outlives this body.
    delete Application;
    Application = nullptr;
    SetBackend(previousBackend_);
}
