/* wm_close WINDOW_ID
 *
 * Asks a top-level window to close the way a window manager's close button
 * does: a WM_PROTOCOLS ClientMessage carrying WM_DELETE_WINDOW, sent to the
 * window itself (ICCCM 4.2.8.1).  Refuses windows that do not take part in
 * the WM_DELETE_WINDOW protocol, since a window manager would kill those
 * clients instead.
 *
 * Exit codes: 0 sent, 1 X error or no display, 2 usage, 3 protocol not
 * supported by the window.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int x_error_seen = 0;

static int on_x_error(Display *dpy, XErrorEvent *err) {
    char text[256];
    XGetErrorText(dpy, err->error_code, text, (int)sizeof text);
    fprintf(stderr, "wm_close: X error: %s (request %d, resource 0x%lx)\n", text,
            (int)err->request_code, (unsigned long)err->resourceid);
    x_error_seen = 1;
    return 0;
}

static int takes_delete_window(Display *dpy, Window win, Atom wm_delete) {
    Atom *protocols = NULL;
    int count = 0;
    int found = 0;
    if (XGetWMProtocols(dpy, win, &protocols, &count)) {
        for (int i = 0; i < count; ++i) {
            if (protocols[i] == wm_delete) found = 1;
        }
        XFree(protocols);
    }
    return found;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: wm_close WINDOW_ID\n");
        return 2;
    }
    char *end = NULL;
    errno = 0;
    unsigned long id = strtoul(argv[1], &end, 0);
    if (errno != 0 || end == argv[1] || *end != '\0' || id == 0) {
        fprintf(stderr, "wm_close: not a window id: '%s'\n", argv[1]);
        return 2;
    }
    Window win = (Window)id;

    Display *dpy = XOpenDisplay(NULL);
    if (dpy == NULL) {
        fprintf(stderr, "wm_close: cannot open display '%s'\n", XDisplayName(NULL));
        return 1;
    }
    XSetErrorHandler(on_x_error);

    Atom wm_protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    Atom wm_delete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);

    int supported = takes_delete_window(dpy, win, wm_delete);
    XSync(dpy, False);
    if (x_error_seen) {
        XCloseDisplay(dpy);
        return 1;
    }
    if (!supported) {
        fprintf(stderr, "wm_close: window 0x%lx does not list WM_DELETE_WINDOW in WM_PROTOCOLS\n", id);
        XCloseDisplay(dpy);
        return 3;
    }

    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = wm_protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)wm_delete;
    ev.xclient.data.l[1] = CurrentTime;

    if (!XSendEvent(dpy, win, False, NoEventMask, &ev)) {
        fprintf(stderr, "wm_close: XSendEvent failed\n");
        XCloseDisplay(dpy);
        return 1;
    }
    XFlush(dpy);
    XSync(dpy, False);
    int rc = x_error_seen ? 1 : 0;
    XCloseDisplay(dpy);
    return rc;
}
