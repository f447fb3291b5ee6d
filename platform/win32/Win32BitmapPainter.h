#pragma once

#include "Win32Api.h"

class TBitmap;

// Paints the part of a one-byte-per-pixel bitmap that falls inside `exposed`, with the bitmap's
// top-left at `origin` (device coordinates of `dc`). The bitmap's own memory is handed to GDI under an
// 8-bit DIB header whose colour table is the bitmap's palette: nothing is converted or copied here.
void PaintBitmap(HDC dc, const TBitmap& bitmap, POINT origin, const RECT& exposed);
