#pragma once

#include <string>

// Whether the platform Qt is about to load can show windows, asked before Qt loads it: with no display
// Qt ends the process from inside its plugin (an abort, a core file and advice to reinstall).
// QT_QPA_PLATFORM may name the platform, or several to try in turn; "xcb" needs DISPLAY to reach an
// X server, "wayland" needs WAYLAND_DISPLAY to reach a compositor, the others (offscreen, minimal,
// vnc, ...) need no display. With no platform named, either display will do. A display counts as
// reached when a connection to it succeeds.
//
// An X server whose only client closes its connection resets itself, and a client connecting in the
// meantime waits for the reset (tens of milliseconds on a bare Xvfb). So the X connection that
// answered is kept until Close() or the end of the check, by which time Qt holds its own.
struct xcb_connection_t;

class QtDisplayCheck {
public:
    QtDisplayCheck() = default;
    ~QtDisplayCheck();
    QtDisplayCheck(const QtDisplayCheck&) = delete;
    QtDisplayCheck& operator=(const QtDisplayCheck&) = delete;

    // Returns "" when the platform can start, else what is missing, in one line for the user.
    std::string Missing();
    // Closes the connection that answered, if any.
    void Close();

private:
    bool XServerReached();

    xcb_connection_t* x_ = nullptr;
};
