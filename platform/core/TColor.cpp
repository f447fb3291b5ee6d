#include "TColor.h"

TColor ColorToRGB(TColor color) {
    if (color >= 0)
        return color;
    switch (color & 0xFF) {
        case 5:
            return clWhite;  // window background
        case 8:
            return clBlack;  // window text
        case 15:
            return RGB(240, 240, 240);  // button face
        case 16:
            return RGB(160, 160, 160);  // button shadow
        case 18:
            return clBlack;  // button text
        case 20:
            return clWhite;  // button highlight
        default:
            return clBlack;
    }
}
