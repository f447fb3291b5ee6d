#pragma once

// What an object on the screen is, as assistive technology (a screen reader) names it. Each back end
// translates these into its platform's roles.
enum class TAccessibleRole {
    Window,       // a top-level window with a title
    Pane,         // a container that groups other objects
    PageTabList,  // a row of tabs, each selecting a page
    PageTab,      // one tab of such a row
    Table,        // rows and columns of data
    Chart,        // a picture of data, read through its value and name
    ScrollBar,    // a bar that shows and moves a position within a range
};
