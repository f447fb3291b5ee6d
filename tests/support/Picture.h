#pragma once

// Bitmaps as text for tests: one letter per pixel, so that expected pixels can be written out.

#include <string>
#include <utility>
#include <vector>

#include "TBitmap.h"
#include "TColor.h"

// W white, G gray, K black, R red, S silver, ? anything else.
inline char PixelLetter(TColor color) {
    switch (color) {
        case clWhite:
            return 'W';
        case clGray:
            return 'G';
        case clBlack:
            return 'K';
        case clRed:
            return 'R';
        case clSilver:
            return 'S';
        default:
            return '?';
    }
}

using Picture = std::vector<std::string>;

inline Picture PictureOf(const TBitmap& bitmap) {
    Picture rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row += PixelLetter(bitmap.Pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// The pixels of row y that are not white, as (x, letter), left to right.
inline std::vector<std::pair<int, char>> NonWhiteInRow(const TBitmap& bitmap, int y) {
    std::vector<std::pair<int, char>> found;
    for (int x = 0; x < bitmap.Width(); ++x)
        if (bitmap.Pixel(x, y) != clWhite)
            found.emplace_back(x, PixelLetter(bitmap.Pixel(x, y)));
    return found;
}
