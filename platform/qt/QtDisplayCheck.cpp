/*
 * Finds out whether a display answers by connecting to it, guided by the environment variables.
 * Missing splits QT_QPA_PLATFORM into names and probes for each in turn, stopping at the first
 * that can start; the failures before it are then dropped. The Wayland probe closes its socket at
 * once, while the X connection stays in x_ and answers later probes until Close.
 */
#include "QtDisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool WaylandCompositorReached() {
    if (!Environment("WAYLAND_SOCKET").empty())
        return true;  // a connection handed over by whoever started us
    const std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty())
        return false;
    std::string path = name;
    // A name with a leading slash is already the socket's path; otherwise "wayland-0" with the
    // runtime directory "/run/user/1000" gives "/run/user/1000/wayland-0".
    if (name.front() != '/') {
        const std::string runtimeDir = Environment("XDG_RUNTIME_DIR");
        if (runtimeDir.empty())
            return false;
        path = runtimeDir + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused too, because the copy below also writes the
    // terminating null.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return reached;
}

// The platform names QT_QPA_PLATFORM gives, in the order Qt tries them, without their options.
std::vector<std::string> NamedPlatforms() {
    std::vector<std::string> names;
    const std::string value = Environment("QT_QPA_PLATFORM");
    std::string_view rest = value;
    // "xcb:a;;wayland" gives "xcb" and "wayland": the options after the colon are cut off and the
    // empty entry is skipped. The last entry has no semicolon, which empties rest and ends the
    // loop.
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty())
            names.emplace_back(entry);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return names;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

QtDisplayCheck::~QtDisplayCheck() {
    Close();
}

void QtDisplayCheck::Close() {
    if (x_ != nullptr)
        xcb_disconnect(x_);
    // Makes a second Close harmless and lets a later probe connect anew.
    x_ = nullptr;
}

bool QtDisplayCheck::XServerReached() {
    if (x_ != nullptr)
        return true;
    const std::string display = Environment("DISPLAY");
    if (display.empty())
        return false;
    // The X library's own connection: local sockets, TCP and authorisation as Qt's plugin will use them.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // failed connection still has to be disconnected to free it.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    x_ = connection;
    return true;
}

std::string QtDisplayCheck::Missing() {
    const std::vector<std::string> platforms = NamedPlatforms();
    if (platforms.empty()) {
        if (XServerReached() || WaylandCompositorReached())
            return "";
        return "no display: neither WAYLAND_DISPLAY nor DISPLAY reaches a display server";
    }
    std::string missing;
    for (const std::string& platform : platforms) {
        if (StartsWith(platform, "xcb")) {
            if (XServerReached())
                return "";
            missing += missing.empty() ? "" : ", and ";
            missing += "DISPLAY reaches no X server";
        } else if (StartsWith(platform, "wayland")) {
            if (WaylandCompositorReached())
                return "";
            missing += missing.empty() ? "" : ", and ";
            missing += "WAYLAND_DISPLAY reaches no Wayland compositor";
        } else {
            // Such a platform needs no display, so it settles the check even after earlier names
            // have failed.
            return "";
        }
    }
    return "no display: QT_QPA_PLATFORM is \"" + Environment("QT_QPA_PLATFORM") + "\" but " + missing;
}
