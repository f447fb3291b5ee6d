/*
 * Turns each ruler grid operation into calls on a canvas. Draw calls the replay object directly,
 * and the operation's type picks the overload, so no list is built.
 */
#include "RulerGridReplay.h"

#include "TCanvas.h"
#include "ruler_grid.h"

namespace {
// Replays the grid's drawing operations on a canvas.
struct CanvasReplay {
    TCanvas* canvas;

    void operator()(const ruler_grid::SetPenColor& op) const {
        canvas->Pen()->SetColor(op.ink == ruler_grid::Ink::Gray ? clGray : clBlack);
    }
    void operator()(const ruler_grid::SetPenDotted&) const { canvas->Pen()->SetStyle(psDot); }
    void operator()(const ruler_grid::Line& op) const {
        // LineTo draws from the current pen position, so MoveTo must come first.
        canvas->MoveTo(op.x1, op.y1);
        canvas->LineTo(op.x2, op.y2);
    }
    void operator()(const ruler_grid::Label& op) const { canvas->TextOut(op.x, op.y, op.text); }
};
}  // namespace

void DrawRulerGrid(TCanvas* canvas, int width, int height) {
    ruler_grid::Draw(width, height, CanvasReplay{canvas});
}
