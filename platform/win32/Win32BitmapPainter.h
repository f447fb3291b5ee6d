#pragma once

#include "Win32Api.h"

class TBitmap;

// Paints the part of a one-byte-per-pixel bitmap that falls inside `exposed`, with the bitmap's
// top-left at `origin` (device coordinates of `dc`). The rows TBitmap::PeekLines gives are handed to
// GDI as they are, under an 8-bit DIB header whose colour table is the bitmap's palette: a DIB's rows
// are padded to 4 bytes, as the bitmap's are, so each run of rows is one call and nothing is copied.
void PaintBitmap(HDC dc, const TBitmap& bitmap, POINT origin, const RECT& exposed);

// What paints each run of rows: GDI's StretchDIBits, or a function a test puts in its place to watch
// the calls and pass them on. Returns the one in use before.
using StretchDibFunction = decltype(&::StretchDIBits);
StretchDibFunction SetStretchDib(StretchDibFunction stretch);
