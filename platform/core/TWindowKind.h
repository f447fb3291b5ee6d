#pragma once

// Which native window a windowed control needs. Each control class names its kind once
// (TWinControl::WindowKind); a back end makes one window class per kind, and its switch over the kinds
// tells the compiler to flag a kind it does not handle.
enum class TWindowKind {
    Plain,        // the control's colour and its pictures
    Form,         // a top-level window with a frame and a caption
    PageControl,  // a row of tabs over a framed page area
    Panel,        // a caption and a bevel
    Grid,         // a data grid
    ScrollBox,    // a bordered client area with a vertical scroll bar
};
