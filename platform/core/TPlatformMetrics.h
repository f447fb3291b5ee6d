#pragma once

// Sizes a window system draws itself, in pixels, which the library's layout depends on. A back end
// reports its own (IBackend::Metrics) at the resolution its windows are shown at; the defaults are
// those the stored designs were made with.
struct TPlatformMetrics {
    // The screen's resolution: what a font's size in points becomes in pixels.
    int PixelsPerInch = 96;
    // A form's sizing frame on each side, and its caption bar above the client area.
    int FrameWidth = 4;
    int CaptionHeight = 26;
    // A scroll box's sunken border on each side, and its vertical scroll bar's width.
    int ScrollBoxBorder = 2;
    int ScrollBarWidth = 17;
    // Added to a page control's text height for its tab row.
    int TabPadding = 7;

    friend bool operator==(const TPlatformMetrics&, const TPlatformMetrics&) = default;
};
