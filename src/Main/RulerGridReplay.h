#pragma once

class TCanvas;

// Draws the ruler grid for a width x height surface on a canvas: the drawing program's operations,
// replayed in order.
void DrawRulerGrid(TCanvas* canvas, int width, int height);
