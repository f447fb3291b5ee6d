#include "TCustomForm.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "Exception.h"
#include "IBackend.h"
#include "TApplication.h"
#include "TPropertyValue.h"
#include "TPublishedTable.h"
#include "TReader.h"

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    SetVisible(false);
    SetColor(clBtnFace);
}

TCustomForm::~TCustomForm() {
    // Free the controls while this form's window still exists, so children go before their parents.
    activeControl_ = nullptr;
    DestroyComponents();
    if (Application != nullptr)
        Application->FormDestroyed(this);
}

namespace {
int FrameWidthAround(const TPlatformMetrics& metrics) {
    return 2 * metrics.FrameWidth;
}
int FrameHeightAround(const TPlatformMetrics& metrics) {
    return 2 * metrics.FrameWidth + metrics.CaptionHeight;
}
}  // namespace

int TCustomForm::ClientWidth() const {
    return std::max(0, Width() - FrameWidthAround(PlatformMetrics()));
}

int TCustomForm::ClientHeight() const {
    return std::max(0, Height() - FrameHeightAround(PlatformMetrics()));
}

void TCustomForm::SetClientWidth(int width) {
    SetWidth(width + FrameWidthAround(PlatformMetrics()));
}

void TCustomForm::SetClientHeight(int height) {
    SetHeight(height + FrameHeightAround(PlatformMetrics()));
}

void TCustomForm::InitializeFromDescription() {
    TPublishedTable published;
    DeclarePublished(published);
    ReadComponentResource(*this, ClassName(), published);
    ScaleToScreen();
    TReader::NotifyLoaded(*this);
}

void TCustomForm::DeclarePublished(TPublishedTable&) {}

// A form is designed at a resolution (PixelsPerInch) with a font whose text was TextHeight pixels high.
// On a screen of another resolution the font is first brought to that resolution; when the text height
// it then has differs from the design's, every control is scaled in proportion, as integer
// multiply-then-divide, and so is the client area.
void TCustomForm::ScaleToScreen() {
    designFontHeight_ = Font()->Height();
    designPixelsPerInch_ = pixelsPerInch_;
    designTextHeight_ = textHeight_;
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    if (!ScaleToResolution(ScreenPixelsPerInch()))
        return;
    SetClientWidth(MulDiv(clientWidth, textHeight_, designTextHeight_));
    SetClientHeight(MulDiv(clientHeight, textHeight_, designTextHeight_));
}

bool TCustomForm::ScaleToResolution(int pixelsPerInch) {
    if (designPixelsPerInch_ > 0 && pixelsPerInch > 0) {
        Font()->SetHeight(MulDiv(designFontHeight_, pixelsPerInch, designPixelsPerInch_));
        pixelsPerInch_ = pixelsPerInch;
    }
    if (textHeight_ <= 0)
        return false;
    const int actual = Backend().TextMetrics(Font()->Desc()).Height;
    if (actual <= 0 || actual == textHeight_)
        return false;
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->ScaleToTextHeight(actual, designTextHeight_);
    textHeight_ = actual;
    return true;
}

void TCustomForm::WindowResolutionChanged(int pixelsPerInch, const TRect& bounds) {
    // Laid out once, at the end: a halfway layout would clamp the scroll position to a box that
    // is not the final one.
    DisableAlign();
    try {
        ScaleToResolution(pixelsPerInch);
        SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
}

void TCustomForm::FocusControl(TWinControl* control) {
    ChangeActiveControl(control);
    if (control != nullptr && control->HandleAllocated() && Visible()) {
        Backend().SetFocus(*control);
        // After the window system's own news of the focus, so that this is the last word.
        control->AccessibleFocusChanged();
    }
}

void TCustomForm::ChangeActiveControl(TWinControl* control) {
    TWinControl* previous = activeControl_;
    if (previous == control)
        return;
    activeControl_ = control;
    if (previous != nullptr)
        previous->FocusChanged(false);
    if (control != nullptr)
        control->FocusChanged(true);
}

TWinControl* TCustomForm::FindFirstTabStop() const {
    const std::vector<TWinControl*> stops = TabStops();
    return stops.empty() ? nullptr : stops.front();
}

std::vector<TWinControl*> TCustomForm::TabStops() const {
    // Depth-first in tab order: a container comes before its own tab stops, and they come before its
    // next sibling's.
    std::vector<TWinControl*> stops;
    std::function<void(const TWinControl*)> collect = [&](const TWinControl* parent) {
        for (TWinControl* child : parent->TabList()) {
            if (!child->Visible())
                continue;
            if (child->TabStop())
                stops.push_back(child);
            collect(child);
        }
    };
    collect(this);
    return stops;
}

void TCustomForm::Show() {
    if (Visible())
        return;
    HandleNeeded();
    DoShow();
    SetVisible(true);
}

void TCustomForm::Hide() {
    SetVisible(false);
}

void TCustomForm::Close() {
    Hide();
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

void TCustomForm::DoShow() {
    if (OnShow)
        Application->CallHandler([&] { OnShow(this); });
}

void TCustomForm::WindowActivated() {
    if (activeControl_ == nullptr) {
        if (TWinControl* first = FindFirstTabStop())
            FocusControl(first);
    } else {
        FocusControl(activeControl_);
    }
}

void TCustomForm::WindowFocusedControl(TWinControl* control) {
    // The window system has already moved its focus; only the form's record of it follows.
    if (control == this || control == activeControl_)
        return;
    ChangeActiveControl(control);
    if (control != nullptr)
        control->AccessibleFocusChanged();
}

void TCustomForm::WindowCloseRequested() {
    Close();
}

void TCustomForm::WindowClientResized(int clientWidth, int clientHeight) {
    systemBoundsChange_ = true;
    const TPlatformMetrics metrics = PlatformMetrics();
    SetBounds(Left(), Top(), clientWidth + FrameWidthAround(metrics),
              clientHeight + FrameHeightAround(metrics));
    systemBoundsChange_ = false;
}

void TCustomForm::WindowMoved(int left, int top) {
    systemBoundsChange_ = true;
    SetBounds(left, top, Width(), Height());
    systemBoundsChange_ = false;
}

void TCustomForm::BoundsChanged() {
    if (systemBoundsChange_) {
        Realign();  // the window system already has these bounds
    } else {
        TWinControl::BoundsChanged();
    }
}

void TCustomForm::WindowMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos, std::uint32_t timeMs,
                                   TWheelPhase phase) {
    wheelDelta = wheelNotches_.Add(wheelDelta, timeMs, phase);
    if (wheelDelta == 0)
        return;
    TControl* target = activeControl_ != nullptr ? static_cast<TControl*>(activeControl_) : this;
    for (TControl* c = target; c != nullptr; c = c->Parent())
        if (c->DoMouseWheel(shift, wheelDelta, mousePos))
            return;
}

void TCustomForm::SelectNext(bool forward) {
    const std::vector<TWinControl*> stops = TabStops();
    if (stops.empty())
        return;
    const auto at = std::find(stops.begin(), stops.end(), activeControl_);
    std::size_t next = 0;
    if (at != stops.end()) {
        const std::size_t index = static_cast<std::size_t>(at - stops.begin());
        next = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
    } else if (!forward) {
        next = stops.size() - 1;
    }
    FocusControl(stops[next]);
}

bool TCustomForm::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    if (OnMouseWheel)
        Application->CallHandler([&] { OnMouseWheel(this, shift, wheelDelta, mousePos, handled); });
    // No further wheel processing applies to a form, so the event ends here either way.
    return true;
}

void TCustomForm::ControlRemoved(TWinControl& control) {
    for (TControl* c = activeControl_; c != nullptr; c = c->Parent())
        if (c == &control) {
            activeControl_ = nullptr;
            return;
        }
}

bool TCustomForm::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    // The stored outer size, less the frame it was designed with, is the client area to keep.
    if (name == "Width") {
        SetClientWidth(value.AsInteger() - FrameWidthAround(TPlatformMetrics{}));
    } else if (name == "Height") {
        SetClientHeight(value.AsInteger() - FrameHeightAround(TPlatformMetrics{}));
    } else if (name == "ClientWidth") {
        SetClientWidth(value.AsInteger());
    } else if (name == "ClientHeight") {
        SetClientHeight(value.AsInteger());
    } else if (name == "PixelsPerInch") {
        pixelsPerInch_ = value.AsInteger();
    } else if (name == "TextHeight") {
        textHeight_ = value.AsInteger();
    } else if (name == "OldCreateOrder") {
        value.AsBoolean();  // only the order of construction events; this library has one order
    } else if (name == "OnShow") {
        OnShow = reader.NotifyMethod(value.AsIdent());
    } else if (name == "OnMouseWheel") {
        OnMouseWheel = reader.MouseWheelMethod(value.AsIdent());
    } else {
        return TWinControl::SetProperty(name, value, reader);
    }
    return true;
}
