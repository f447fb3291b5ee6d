#pragma once

#include <initializer_list>

#include "SysUtils.h"

// The texts a screen reader reads out that the class library makes itself (captions are the
// program's own): one table, in AccessibleText.cpp. A text's %1, %2 and %3 take the numbers given.
enum class TAccessibleTextId {
    PageTabList,        // a page control's row of tabs
    ChartVisiblePart,   // a scroll box showing a picture, and the rows of it in view
    ChartHelp,          // how to move through that picture
    ScrollAreaVisible,  // a scroll box showing controls, and the rows in view
    ScrollAreaHelp,
    VerticalScrollBar,
    GridRows,    // a data grid and its number of records, other than one
    GridOneRow,  // a data grid with one record
    GridHelp,    // a data grid bound to no data
};

String AccessibleText(TAccessibleTextId id, std::initializer_list<long long> numbers = {});
