"""The program under test: the ruledchart executable run on a private Xvfb and
driven the way a person would use it.

Its window is found by title (always together with its pid, because X window
ids are reused), the screen is read back through screenshots, the mouse wheel
and buttons are xdotool clicks, and the window is closed with the
WM_DELETE_WINDOW message a window manager's close button sends (the wm_close
helper).

Typical use:

    def check_something(opts, report):
        with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb) as prog:
            prog.find_window()
            prog.wait_for_chart()
            prog.wheel(1)
            pos = prog.chart_scroll_position(previous=0)
            code = prog.close()

    if __name__ == "__main__":
        run_main("e2e_something", parse_args(__doc__), check_something)
"""

import argparse
import os
import re
import subprocess
import tempfile
import time

from chart_rules import (CHART_IN_CLIENT, CHART_VISIBLE, WHEEL_STEP, WINDOW_TITLE, expected_row_kind,
                         max_scroll_position, row_kind)
from images import Image
from label_reader import LabelReader
from processes import read_log_tail, run, stop_group, tool
from report import Failure

# The form's font, and the face it must resolve to: at 11 px DejaVu Sans has the text height the form
# was designed at (13), so the window has its design geometry.  CTest runs the tests with the suite's
# own fontconfig file (FONTCONFIG_FILE, tests/fonts/fonts.conf.in), which gives exactly that.
FORM_FONT = "MS Sans Serif:pixelsize=11"
TEST_FONT_FAMILY = "DejaVu Sans"


def parse_args(doc, add_arguments=None):
    """The command line every test script takes; `add_arguments(parser)` adds a script's own."""
    ap = argparse.ArgumentParser(description=doc,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    if add_arguments:
        add_arguments(ap)
    ap.add_argument("--exe", required=True, help="the ruledchart executable")
    ap.add_argument("--wm-close", required=True, help="the wm_close helper")
    ap.add_argument("--artifacts", default=None,
                    help="folder for screenshots and logs (default: a new temporary folder)")
    opts = ap.parse_args()
    opts.exe = os.path.abspath(opts.exe)
    opts.wm_close = os.path.abspath(opts.wm_close)
    if opts.artifacts is None:
        opts.artifacts = tempfile.mkdtemp(prefix="ruledchart-e2e-")
    opts.artifacts = os.path.abspath(opts.artifacts)
    os.makedirs(opts.artifacts, exist_ok=True)
    for path in (opts.exe, opts.wm_close):
        if not os.access(path, os.X_OK):
            raise SystemExit(f"FAIL: {path} is not an executable file (build first)")
    problem = test_font_problem()
    if problem:
        raise SystemExit(f"FAIL: {problem}")
    return opts


def test_font_problem():
    """Why the program's font would not be the one the tests need, or None.  Checked
    first, so that another font shows as this one message and not as wrong geometry."""
    res = run([tool("fc-match"), "-f", "%{family}", FORM_FONT], timeout=30, check=False)
    family = res.stdout.decode("utf-8", "replace").split(",")[0]
    if res.returncode != 0 or family != TEST_FONT_FAMILY:
        return (f"the form's font {FORM_FONT!r} resolves to {family or 'nothing'!r}, not {TEST_FONT_FAMILY!r} "
                f"(text height 13); run the tests with ctest, which sets FONTCONFIG_FILE to the suite's "
                f"tests/fonts/fonts.conf (FONTCONFIG_FILE here: {os.environ.get('FONTCONFIG_FILE', 'not set')!r})")
    return None


class Program:
    """One run of the executable on an Xvfb, and what can be seen and done with its window."""

    def __init__(self, opts, xvfb, args=(), name="ruledchart", output=None, wrapper=(), env=None):
        """wrapper: a command the executable is run under (such as valgrind); it must
        run the program in its own process, since the window is found by pid.
        env: the program's environment, instead of the X server's (xvfb.env())."""
        self.exe, self.wm_close_exe, self.artifacts = opts.exe, opts.wm_close, opts.artifacts
        self.xvfb, self.args, self.name, self.wrapper = xvfb, list(args), name, list(wrapper)
        self.env = env
        self.log_path = None if output == "inherit" else os.path.join(self.artifacts, f"{name}.log")
        self.proc = self.window = None
        self.t_start = None
        self.last_screenshot = None
        self.shots = 0
        self._labels = LabelReader()     # what the chart's labels have shown so far

    # -- process

    def start(self):
        out = None
        if self.log_path:
            out = open(self.log_path, "wb")
        try:
            self.t_start = time.monotonic()
            self.proc = subprocess.Popen([*self.wrapper, self.exe, *self.args],
                                         env=self.env if self.env is not None else self.xvfb.env(),
                                         stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                         start_new_session=True)
        finally:
            if out:
                out.close()
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, exc_type, exc, tb):
        stop_group(self.proc, grace=2.0)
        # A failure that ends the run goes out with what the screen last showed.
        if isinstance(exc, Failure):
            exc.add_note(f"last screenshot: {self.last_screenshot}")
        return False

    @property
    def pid(self):
        return self.proc.pid

    def cmdline(self, timeout=2.0):
        """Arguments as the process sees them (read back from /proc)."""
        deadline = time.monotonic() + timeout
        while True:
            with open(f"/proc/{self.pid}/cmdline", "rb") as f:
                data = f.read()
            # Empty for a moment while exec is still setting up the new image.
            if data or self.proc.poll() is not None or time.monotonic() > deadline:
                return data.split(b"\0")[:-1]
            time.sleep(0.01)

    def log_tail(self, size=800):
        if not self.log_path:
            return "(printed above)"
        return read_log_tail(self.log_path, size)

    def _check_alive(self, doing):
        code = self.proc.poll()
        if code is not None:
            raise Failure(f"the program exited with code {code} while {doing}; its output: {self.log_tail()}")

    def _status_kib(self, field):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        raise Failure(f"no {field} line in /proc status")

    def peak_rss_kib(self):
        """Peak resident set size (VmHWM) so far, in KiB."""
        return self._status_kib("VmHWM")

    def rss_kib(self):
        """Resident set size (VmRSS) now, in KiB."""
        return self._status_kib("VmRSS")

    def server_pids(self):
        """Processes that draw what the program shows: waiting for the program to be
        idle means waiting for them too."""
        return (self.xvfb.proc.pid,)

    def wait_idle(self, quiet=0.5, timeout=60.0):
        """Waits until neither the program nor its display server has used any CPU time
        for `quiet` seconds: by then both have dealt with all input sent so far.
        Returns the seconds waited."""
        def cpu_ticks():
            total = 0
            for pid in (self.pid, *self.server_pids()):
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                total += int(fields[11]) + int(fields[12])    # utime, stime
            return total
        start = time.monotonic()
        last, since = cpu_ticks(), start
        while True:
            self._check_alive("waiting for it to go idle")
            time.sleep(0.05)
            now, ticks = time.monotonic(), cpu_ticks()
            if ticks != last:
                last, since = ticks, now
            elif now - since >= quiet:
                return now - start
            if now - start > timeout:
                raise Failure(f"the program or its display server was still busy after {timeout:.0f} s")

    # -- X

    def xdotool(self, *args, timeout=10.0, check=True):
        return run([tool("xdotool"), *map(str, args)], env=self.xvfb.env(), timeout=timeout, check=check)

    def _windows(self, *criteria):
        res = self.xdotool("search", "--all", "--onlyvisible", "--pid", self.pid, *criteria, check=False)
        return [int(w) for w in res.stdout.split()]

    def find_window(self, title=WINDOW_TITLE, timeout=20.0):
        """Polls for the program's visible top-level window with this exact title."""
        deadline = time.monotonic() + timeout
        while True:
            self._check_alive("waiting for its window")
            found = self._windows("--name", "^" + re.escape(title) + "$")
            if len(found) == 1:
                self.window = found[0]
                return self.window
            if len(found) > 1:
                raise Failure(f"{len(found)} visible windows titled {title!r}: {found}")
            if time.monotonic() > deadline:
                seen = [(w, self.window_title(w)) for w in self._windows()]
                raise Failure(f"no visible window titled {title!r} after {timeout:.0f} s; "
                              f"visible windows of pid {self.pid}: {seen}")
            time.sleep(0.1)

    def window_title(self, window=None):
        res = self.xdotool("getwindowname", window or self.window, check=False)
        return res.stdout.decode("utf-8", "replace").rstrip("\n")

    def geometry(self):
        """(x, y, width, height) of the window's client area on screen."""
        res = self.xdotool("getwindowgeometry", "--shell", self.window)
        vals = dict(line.split("=", 1) for line in res.stdout.decode().split() if "=" in line)
        return tuple(int(vals[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    @property
    def chart_origin(self):
        """Screen position of chart pixel (0,0) in the unscrolled view."""
        x, y, _, _ = self.geometry()
        return (x + CHART_IN_CLIENT[0], y + CHART_IN_CLIENT[1])

    def screenshot(self, tag=None):
        """Whole screen as an Image; the PNG is kept in the artifacts folder."""
        self.shots += 1
        path = os.path.join(self.artifacts, f"{self.name}-{tag or 'screen'}.png")
        run([tool("import"), "-silent", "-window", "root", "PNG24:" + path], env=self.xvfb.env(), timeout=30)
        self.last_screenshot = path
        return Image.from_png(path)

    def window_screenshot(self, path):
        run([tool("import"), "-silent", "-window", hex(self.window), "PNG24:" + path],
            env=self.xvfb.env(), timeout=30)
        return os.path.abspath(path)

    def wheel(self, clicks, at=None, delay=40):
        """Turns the mouse wheel over a point (default: the middle of the chart view):
        positive clicks scroll down (button 5), negative up (button 4), `delay` ms apart."""
        if at is None:
            ox, oy = self.chart_origin
            at = (ox + CHART_VISIBLE[0] // 2, oy + CHART_VISIBLE[1] // 2)
        self.move_mouse(*at)
        if clicks:
            self.xdotool("click", "--repeat", abs(clicks), "--delay", delay, 5 if clicks > 0 else 4,
                         timeout=10.0 + abs(clicks) * (delay + 5) / 1000)

    def set_client_size(self, width, height):
        """Resizes the window directly (there is no window manager to ask)."""
        self.xdotool("windowsize", self.window, width, height)

    def click(self, x, y, button=1):
        self.move_mouse(x, y)
        self.xdotool("click", button)

    def move_mouse(self, x, y):
        res = self.xdotool("getmouselocation", "--shell")
        vals = dict(line.split("=", 1) for line in res.stdout.decode().split() if "=" in line)
        if (int(vals["X"]), int(vals["Y"])) != (x, y):
            # --sync waits for the pointer to move, so only when it has to move.
            self.xdotool("mousemove", "--sync", x, y, timeout=5)

    def close(self, timeout=10.0):
        """Closes the window like a window manager does; returns the exit code.
        Kills the program and fails if it is still running after timeout."""
        self._check_alive("about to be closed")
        run([self.wm_close_exe, str(self.window)], env=self.xvfb.env(), timeout=10)
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop_group(self.proc, grace=1.0)
            raise Failure(f"the program was still running {timeout:.0f} s after WM_DELETE_WINDOW; killed it") from None

    # -- the chart

    def wait_for_chart(self, timeout=20.0):
        """Polls screenshots until the chart is drawn at the top of its view.
        Returns (image, seconds from process start to that screenshot)."""
        deadline = time.monotonic() + timeout
        previous, unchanged = None, 0
        while True:
            self._check_alive("waiting for the chart")
            t_shot = time.monotonic()
            img = self.screenshot("waiting")
            origin = self.chart_origin
            kinds = "".join(row_kind(img, origin, y) for y in range(61))
            if kinds == "".join(expected_row_kind(y) for y in range(61)):
                # A first frame may reach the screen in pieces (Wine on a loaded machine): the
                # chart is there once the whole view can be learned, or once the picture stays
                # as it is (a chart drawn wrong stays wrong, and later reads say why).
                self._labels.learn_top(img, origin)
                unchanged = unchanged + 1 if img.rgb == previous else 0
                previous = img.rgb
                if self._labels.learned() or unchanged >= 3 or time.monotonic() > deadline:
                    return img, t_shot - self.t_start
            if time.monotonic() > deadline:
                raise Failure(f"no chart at screen {origin} after {timeout:.0f} s; first view rows seen "
                              f"{kinds!r}; screenshot {self.last_screenshot}")
            time.sleep(0.1)

    def read_scroll_position(self, img):
        """Chart row shown at the top of the view in this screenshot.

        The row pattern gives the position modulo 50; the labels in view, matched
        pixel for pixel against labels seen earlier, give the rest.  So the chart
        must be followed from the top (wait_for_chart) in moves of less than
        about one view height; a longer jump fails with "no known label" unless
        the labels in view are made only of digits seen before (learn_label_digits)."""
        self._labels.require_learned()      # the reason, before anything is asked of the window
        return self._labels.read(img, self.chart_origin)

    def learn_label_digits(self, notches=50):
        """Follows the chart from the top down in moves of `notches` wheel notches
        until every digit has been seen in a label, then turns the wheel back as
        many notches.  Afterwards read_scroll_position reads any position, however
        it was reached.  Needs the wheel to scroll the chart, and leaves it at the top."""
        position = self.chart_scroll_position()
        if position != 0:
            raise Failure(f"learn_label_digits starts at the top, not at {position}")
        sent = 0
        while len(self.known_digits()) < 10:
            if sent * WHEEL_STEP >= max_scroll_position():
                raise Failure(f"the labels down to the bottom show only the digits {self.known_digits()!r}")
            self.wheel(notches, delay=0)
            sent += notches
            moved = self.chart_scroll_position(previous=position)
            if moved == position:
                raise Failure(f"the wheel did not move the chart from {position} while learning the digits")
            position = moved
        self.wheel(-sent, delay=0)
        position = self.chart_scroll_position(previous=position)
        if position != 0:
            raise Failure(f"{sent} notches down and as many up left the chart at {position}, not at the top")

    def known_digits(self):
        """The digits learned from labels so far, in order."""
        return self._labels.known_digits

    def chart_scroll_position(self, previous=None, timeout=5.0, settle=0.3):
        """Chart row at the top of the view, once the view has stopped changing.

        With previous given (the position before some action), waits up to
        timeout for the view to leave it; returns previous if it never does."""
        deadline = time.monotonic() + timeout
        last, since, err = None, None, None
        while True:
            img = self.screenshot("scroll")
            try:
                pos, err = self.read_scroll_position(img), None
            except Failure as e:
                pos, err = None, e
            now = time.monotonic()
            if pos != last or since is None:
                last, since = pos, now
            stable = pos is not None and now - since >= settle
            if stable and (previous is None or pos != previous or now > deadline):
                return pos
            if now > deadline + 4 * settle and not stable:
                raise Failure(f"could not read a steady scroll position: {err or 'view kept changing'}; "
                              f"screenshot {self.last_screenshot}")
            time.sleep(0.05)
