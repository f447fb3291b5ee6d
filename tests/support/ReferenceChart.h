#pragma once

// The chart the program shows, drawn into a bitmap of its own for painting tests to compare the screen
// with: reading its pixels draws that bitmap, never the one on screen, so the painting under test still
// takes the path the program takes.

#include <memory>

#include "ITextRasterizer.h"
#include "RulerGridReplay.h"
#include "TBitmap.h"
#include "TCanvas.h"

inline std::unique_ptr<TBitmap> DrawReferenceChart(const TBitmap& shown, ITextRasterizer& text) {
    auto chart = std::make_unique<TBitmap>(shown.Width(), shown.Height());
    TCanvas canvas(*chart, text);
    DrawRulerGrid(&canvas, shown.Width(), shown.Height());
    return chart;
}
