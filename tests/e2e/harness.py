"""End-to-end harness: runs the real ruledchart executable on a private Xvfb.

The program is driven the way a person would use it: its window is found by
title (always together with its pid, because X window ids are reused), the
screen is read back through screenshots, the mouse wheel and buttons are
xdotool clicks, and the window is closed with the WM_DELETE_WINDOW message a
window manager's close button sends (the wm_close helper).

Only the Python standard library and Debian's tools are used:
Xvfb, xdotool, ImageMagick's import/convert.

Typical use:

    opts = harness.parse_args(__doc__)
    with harness.Xvfb(opts.artifacts) as xvfb, harness.Program(opts, xvfb) as h:
        h.find_window()
        h.wait_for_chart()
        h.wheel(1)
        pos = h.chart_scroll_position(previous=0)
        code = h.close()
"""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

# ---------------------------------------------------------------- constants

WHITE = (255, 255, 255)
GREY = (128, 128, 128)
BLACK = (0, 0, 0)
COLOUR_NAMES = {WHITE: "white", GREY: "grey", BLACK: "black"}

SCREEN_SIZE = (1280, 1024)
WINDOW_TITLE = "Form1"
# Client area of the main window on screen: x, y, width, height.  Without a
# window manager nothing moves the window from where the program puts it.
CLIENT_GEOMETRY = (306, 170, 862, 606)
# Top-left pixel of the chart surface (chart x=0, y=0), relative to the client area.
CHART_IN_CLIENT = (7, 123)
# Part of the chart that is visible in the scroll box.
CHART_VISIBLE = (831, 476)
# The whole chart, and how far one wheel notch moves it.
CHART_SIZE = (831, 15000)
WHEEL_STEP = 8
# The scroll box's view is this much shorter than the window's client area.
VIEW_HEIGHT_MARGIN = CLIENT_GEOMETRY[3] - CHART_VISIBLE[1]

ROW_STEP = 10            # a row every 10 px
LABEL_STEP = 50          # every fifth row carries its y as a label
GUIDE_XS = (50, 184, 318, 452, 586, 720)
# Label box area that is the same for every label of one value: columns 10..49
# (no guide crosses them) and rows y-5..y+7 (no other row line crosses them).
LABEL_CROP = (10, -5, 40, 13)   # x, dy, width, height
INK_MAX = 100            # a text pixel: every channel darker than this (grey is 128)
# The form's font, and the face it must resolve to: at 11 px DejaVu Sans has the text height the form
# was designed at (13), so the window has its design geometry.  CTest runs the tests with the suite's
# own fontconfig file (FONTCONFIG_FILE, tests/fonts/fonts.conf.in), which gives exactly that.
FORM_FONT = "MS Sans Serif:pixelsize=11"
TEST_FONT_FAMILY = "DejaVu Sans"

TOOLS = {
    "Xvfb": ["/usr/bin/Xvfb"],
    "xdotool": ["/usr/bin/xdotool"],
    "import": ["/usr/bin/import"],
    # /usr/bin first: another "convert" may come earlier on PATH.
    "convert": ["/usr/bin/convert"],
    "valgrind": ["/usr/bin/valgrind"],
    "readelf": ["/usr/bin/readelf"],
    "fc-match": ["/usr/bin/fc-match"],
}

# Environment variables that would change what the program looks like or
# where it connects; the harness gives every run the same clean setting.
SCRUBBED_ENV = (
    "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI", "QT_DEVICE_PIXEL_RATIO",
    "WAYLAND_DISPLAY", "SESSION_MANAGER", "XDG_CURRENT_DESKTOP",
    "DESKTOP_SESSION", "XAUTHORITY", "DISPLAY",
)


class Failure(Exception):
    """Something the test needed did not happen; the message says what was seen."""


def tool(name):
    for path in TOOLS.get(name, []):
        if os.access(path, os.X_OK):
            return path
    found = shutil.which(name)
    if not found:
        raise Failure(f"tool '{name}' not found (run 'make deps')")
    return found


def run(cmd, env=None, timeout=10.0, check=True, stdin_data=None):
    """Runs a short helper command; never waits forever."""
    try:
        res = subprocess.run(cmd, env=env, input=stdin_data, capture_output=True,
                             timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        raise Failure(f"{' '.join(map(str, cmd))}: no answer within {timeout:.0f} s") from None
    if check and res.returncode != 0:
        err = res.stderr.decode("utf-8", "replace").strip()
        raise Failure(f"{' '.join(map(str, cmd))} exited {res.returncode}: {err}")
    return res


def colour_name(rgb):
    return COLOUR_NAMES.get(tuple(rgb), "rgb" + str(tuple(rgb)))


# ---------------------------------------------------------------- images

class Image:
    """An RGB picture read from a binary PPM (P6, maxval 255)."""

    def __init__(self, width, height, rgb, path=None):
        self.width, self.height, self.rgb, self.path = width, height, rgb, path

    @classmethod
    def from_ppm(cls, data, path=None):
        fields, pos = [], 0
        while len(fields) < 4:
            while pos < len(data) and data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            start = pos
            while pos < len(data) and not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6" or maxval != 255:
            raise Failure(f"unexpected PPM header {fields!r}")
        pixels = data[pos + 1:pos + 1 + width * height * 3]
        if len(pixels) != width * height * 3:
            raise Failure(f"PPM data too short: {len(pixels)} bytes for {width}x{height}")
        return cls(width, height, pixels, path)

    @classmethod
    def from_png(cls, path):
        res = run([tool("convert"), path, "ppm:-"], timeout=30)
        return cls.from_ppm(res.stdout, path)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"pixel ({x},{y}) is outside the {self.width}x{self.height} screenshot")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region(self, x, y, width, height):
        """Raw RGB bytes of a rectangle, row by row."""
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise Failure(f"region {width}x{height}+{x}+{y} is outside the screenshot")
        return b"".join(self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3]
                        for r in range(height))


def diff_regions(a, b, width, limit=5):
    """Count of differing pixels between two equal-sized regions, and the first few as (x, y)."""
    diffs = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    return len(diffs), [(i % width, i // width) for i in diffs[:limit]]


# ---------------------------------------------------------------- the chart

def row_kind(img, origin, y):
    """Kind of the visible chart row at view row y, from its first five pixels:
    'L' labelled row (grey dotted), 'T' tick row (black dotted stub),
    '.' plain (white), '?' anything else."""
    stub = tuple(img.pixel(origin[0] + x, origin[1] + y) for x in range(5))
    return {(GREY, WHITE, GREY, WHITE, GREY): "L",
            (BLACK, WHITE, BLACK, WHITE, BLACK): "T",
            (WHITE,) * 5: "."}.get(stub, "?")


def expected_row_kind(chart_y):
    if chart_y % LABEL_STEP == 0:
        return "L"
    return "T" if chart_y % ROW_STEP == 0 else "."


def max_scroll_position(view_height=CHART_VISIBLE[1]):
    return max(0, CHART_SIZE[1] - view_height)


def scrolled(position, notches, view_height=CHART_VISIBLE[1]):
    """Where the wheel takes the chart: one step per notch (positive: down), each
    step held inside 0..max_scroll_position."""
    step = WHEEL_STEP if notches > 0 else -WHEEL_STEP
    for _ in range(abs(notches)):
        position = min(max(position + step, 0), max_scroll_position(view_height))
    return position


def row_phase(img, origin, height=CHART_VISIBLE[1]):
    """Scroll position modulo 50, checked against every row of a view this high."""
    kinds = "".join(row_kind(img, origin, y) for y in range(height))
    first = kinds.find("L")
    if first < 0:
        raise Failure(f"no labelled row in the chart view; row kinds from the top: {kinds[:80]!r}")
    phase = (-first) % LABEL_STEP
    wanted = "".join(expected_row_kind(y + phase) for y in range(height))
    bad = [y for y in range(len(kinds)) if kinds[y] != wanted[y]]
    if bad:
        y = bad[0]
        raise Failure(f"chart rows out of pattern at {len(bad)} view rows, first at view row {y}: "
                      f"saw {kinds[max(0, y - 5):y + 15]!r}, wanted {wanted[max(0, y - 5):y + 15]!r}")
    return phase


def label_crop(img, origin, view_y):
    """Pixels around the label of the labelled row shown at view row view_y,
    or None when part of that area is scrolled out of view."""
    x, dy, w, h = LABEL_CROP
    top = view_y + dy
    if top < 0 or top + h > CHART_VISIBLE[1]:
        return None
    return img.region(origin[0] + x, origin[1] + top, w, h)


class LabelDigits:
    """The digits of the labels, learned glyph by glyph from labels whose row is
    known, so that a label never seen before can still be read.

    A glyph is a run of label-box columns that hold ink; its key is its ink
    pattern.  Every digit must always be drawn the same way, and no two digits alike."""

    def __init__(self):
        self._digit_of = {}     # glyph key -> digit
        self._key_of = {}       # digit -> glyph key

    @property
    def known(self):
        return "".join(sorted(self._key_of))

    @staticmethod
    def glyphs(crop):
        """Glyph keys of a label_crop, left to right."""
        w, h = LABEL_CROP[2], LABEL_CROP[3]
        dark = [[max(crop[(y * w + x) * 3:(y * w + x) * 3 + 3]) < INK_MAX for x in range(w)] for y in range(h)]
        columns = [any(dark[y][x] for y in range(h)) for x in range(w)]
        keys, x = [], 0
        while x < w:
            if not columns[x]:
                x += 1
                continue
            start = x
            while x < w and columns[x]:
                x += 1
            keys.append(tuple("".join("#" if dark[y][c] else "." for c in range(start, x)) for y in range(h)))
        return keys

    def learn(self, crop, row):
        text, keys = str(row), self.glyphs(crop)
        if len(keys) != len(text):
            raise Failure(f"label of row {row}: {len(keys)} separate glyphs for the {len(text)} digits of {text!r}")
        for key, digit in zip(keys, text):
            if self._digit_of.get(key, digit) != digit or self._key_of.get(digit, key) != key:
                raise Failure(f"label of row {row}: digit {digit!r} is drawn unlike before, or like another digit")
            self._digit_of[key], self._key_of[digit] = digit, key

    def read(self, crop):
        """The number a label shows, or None when it holds a glyph not learned yet."""
        digits = [self._digit_of.get(key) for key in self.glyphs(crop)]
        if not digits or None in digits:
            return None
        return int("".join(digits))


def ink(img, origin, x0, y0, x1, y1):
    """Text pixels (dark) inside chart rectangle x0..x1, y0..y1 (inclusive)."""
    found = []
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if max(img.pixel(origin[0] + x, origin[1] + y)) < INK_MAX:
                found.append((x, y))
    return found


def label_box(chart_y):
    """Chart rectangle (x0, y0, x1, y1) that holds the label of row chart_y."""
    top = 0 if chart_y == 0 else chart_y - 5
    return (10, top, 49, top + 12)


def label_ink_width(img, origin, chart_y):
    dots = ink(img, origin, *label_box(chart_y))
    return (max(x for x, _ in dots) - min(x for x, _ in dots) + 1) if dots else 0


_W, _G, _B = WHITE, GREY, BLACK
# (chart x, chart y, colour) in the view scrolled to the top.
INITIAL_VIEW_POINTS = [
    # tick rows: black dotted stub x=0..4, the rest of the row left as it was
    *[(x, y, c) for y in (10, 20, 30, 40, 60, 470)
      for x, c in enumerate((_B, _W, _B, _W, _B, _W, _W, _W))],
    # labelled row 100 away from its label: grey at even x up to the last visible column
    *[(x, 100, _G if x % 2 == 0 else _W) for x in (200, 201, 202, 203, 204, 205, 828, 829, 830)],
    (300, 450, _G), (301, 450, _W),
    # vertical guides, dotted from y=0: grey at even y, white at odd y
    *[(x, y, _G if y % 2 == 0 else _W) for x in GUIDE_XS for y in (1, 2, 7, 8)],
    (183, 8, _W), (185, 8, _W), (51, 2, _W), (720, 33, _W), (720, 34, _G),
    (586, 474, _G), (586, 475, _W), (720, 475, _W),
    # a guide crossing a tick row keeps its grey pixel
    (184, 20, _G), (318, 30, _G), (452, 470, _G),
    # background
    (400, 5, _W), (100, 255, _W), (830, 475, _W),
]


def initial_view_problems(img, origin):
    """Every difference between the chart view scrolled to the top and the drawing rules."""
    problems = []
    try:
        phase = row_phase(img, origin)
        if phase != 0:
            problems.append(f"rows are shifted: the first labelled row is at view row {(-phase) % LABEL_STEP}")
    except Failure as err:
        problems.append(str(err))
    for x, y, want in INITIAL_VIEW_POINTS:
        seen = img.pixel(origin[0] + x, origin[1] + y)
        if seen != want:
            problems.append(f"chart ({x},{y}) at screen ({origin[0] + x},{origin[1] + y}): "
                            f"want {colour_name(want)}, saw {colour_name(seen)}")
    for y in range(0, CHART_VISIBLE[1] - 12, LABEL_STEP):
        if not ink(img, origin, *label_box(y)):
            problems.append(f"label of row {y}: no text pixel in chart box {label_box(y)}")
    greys = [(x, y) for y in range(95, 108) for x in range(10, 16)
             if img.pixel(origin[0] + x, origin[1] + y) == GREY]
    if greys:
        problems.append(f"label box of row 100 is not opaque: grey at {greys[:4]}")
    widths = [label_ink_width(img, origin, y) for y in (0, 50, 100)]
    if not widths[0] < widths[1] < widths[2]:
        problems.append(f"labels '0', '50', '100' should widen with their digit count; "
                        f"text widths seen {widths}")
    return problems


# ---------------------------------------------------------------- processes

def built_with_address_sanitizer(path):
    """True when the executable loads AddressSanitizer's run-time: its memory
    and speed are then the sanitizer's as much as the program's."""
    # GCC links the run-time as libasan.so, clang into the executable; both export its entry point.
    res = run([tool("readelf"), "--dyn-syms", "--wide", path], timeout=30)
    return re.search(rb"\s__asan_init\b", res.stdout) is not None


def parse_args(description):
    ap = argparse.ArgumentParser(description=description,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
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


def read_log_tail(path, size):
    """The last `size` bytes of a log file as text: "(empty)" or "(no log)" when there is nothing."""
    try:
        with open(path, "rb") as f:
            return f.read()[-size:].decode("utf-8", "replace").strip() or "(empty)"
    except OSError:
        return "(no log)"


def _stop(proc, grace=5.0):
    """Terminates a process group started by the harness, then kills it."""
    if proc is None or proc.poll() is not None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            return
        try:
            proc.wait(timeout=wait)
            return
        except subprocess.TimeoutExpired:
            continue


class Xvfb:
    """A private X server on a display number the server picks itself."""

    def __init__(self, artifacts, size=SCREEN_SIZE):
        self.artifacts, self.size = artifacts, size
        self.proc, self.display = None, None
        self.log_path = os.path.join(artifacts, f"xvfb-{os.getpid()}-{id(self):x}.log")

    def start(self, timeout=15.0):
        rfd, wfd = os.pipe()
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(
                [tool("Xvfb"), "-displayfd", str(wfd), "-screen", "0",
                 f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp",
                 # no reset when the last client leaves: the next run would race it
                 "-noreset"],
                pass_fds=(wfd,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)
        os.close(wfd)
        text, deadline = b"", time.monotonic() + timeout
        try:
            while not text.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([rfd], [], [], left)[0]:
                    raise Failure(f"Xvfb did not report a display within {timeout:.0f} s; log: {self.log_tail()}")
                chunk = os.read(rfd, 64)
                if not chunk:
                    raise Failure(f"Xvfb exited ({self.proc.poll()}) before reporting a display; "
                                  f"log: {self.log_tail()}")
                text += chunk
        except Failure:
            self.stop()
            raise
        finally:
            os.close(rfd)
        self.display = ":" + text.decode().strip()
        return self

    def env(self):
        env = {k: v for k, v in os.environ.items() if k not in SCRUBBED_ENV}
        env["DISPLAY"] = self.display
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def log_tail(self, size=600):
        return read_log_tail(self.log_path, size)

    def stop(self):
        _stop(self.proc)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False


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
        self._labels = {}          # chart row -> label_crop bytes
        self._label_rows = {}      # label_crop bytes -> chart row
        self._labels_problem = "the chart was never seen at the top (call wait_for_chart first)"
        self._digits = LabelDigits()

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

    def __exit__(self, *exc):
        _stop(self.proc, grace=2.0)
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
            _stop(self.proc, grace=1.0)
            raise Failure(f"the program was still running {timeout:.0f} s after WM_DELETE_WINDOW; killed it") from None

    # -- the chart

    def wait_for_chart(self, timeout=20.0):
        """Polls screenshots until the chart is drawn at the top of its view.
        Returns (image, seconds from process start to that screenshot)."""
        deadline = time.monotonic() + timeout
        while True:
            self._check_alive("waiting for the chart")
            t_shot = time.monotonic()
            img = self.screenshot("waiting")
            origin = self.chart_origin
            kinds = "".join(row_kind(img, origin, y) for y in range(61))
            if kinds == "".join(expected_row_kind(y) for y in range(61)):
                self._learn_first_labels(img, origin)
                return img, t_shot - self.t_start
            if time.monotonic() > deadline:
                raise Failure(f"no chart at screen {origin} after {timeout:.0f} s; first view rows seen "
                              f"{kinds!r}; screenshot {self.last_screenshot}")
            time.sleep(0.1)

    def _learn_first_labels(self, img, origin):
        """Labels seen at the top of the chart are the reference for reading scroll positions."""
        self._labels, self._label_rows, self._digits = {}, {}, LabelDigits()
        try:
            if row_phase(img, origin) != 0:
                raise Failure("the rows are not at the top of the view")
            widths = [label_ink_width(img, origin, y) for y in (0, 50, 100)]
            if not widths[0] < widths[1] < widths[2]:
                raise Failure(f"labels '0', '50', '100' are not drawn (text widths {widths})")
            self._learn_labels(img, origin, 0)
            self._labels_problem = None
        except Failure as err:
            self._labels_problem = f"the labels at the top of the chart could not be learned: {err}"

    def _learn_labels(self, img, origin, position):
        for view_y in range((-position) % LABEL_STEP, CHART_VISIBLE[1], LABEL_STEP):
            crop = label_crop(img, origin, view_y)
            if crop is None:
                continue
            row = view_y + position
            other = self._label_rows.get(crop)
            if (row in self._labels and self._labels[row] != crop) or (other is not None and other != row):
                raise Failure(f"label of row {row} does not match the one seen before"
                              + (f" (same pixels as row {other})" if other is not None else ""))
            self._labels[row], self._label_rows[crop] = crop, row
            self._digits.learn(crop, row)

    def read_scroll_position(self, img):
        """Chart row shown at the top of the view in this screenshot.

        The row pattern gives the position modulo 50; the labels in view, matched
        pixel for pixel against labels seen earlier, give the rest.  So the chart
        must be followed from the top (wait_for_chart) in moves of less than
        about one view height; a longer jump fails with "no known label" unless
        the labels in view are made only of digits seen before (learn_label_digits)."""
        if self._labels_problem:
            raise Failure(self._labels_problem)
        origin = self.chart_origin
        phase = row_phase(img, origin)
        positions = set()
        for view_y in range((-phase) % LABEL_STEP, CHART_VISIBLE[1], LABEL_STEP):
            crop = label_crop(img, origin, view_y)
            if crop is None:
                continue
            row = self._label_rows.get(crop)
            if row is None:
                row = self._digits.read(crop)
            if row is not None:
                positions.add(row - view_y)
        if not positions:
            raise Failure(f"no known label in view (known rows {min(self._labels)}..{max(self._labels)}, "
                          f"known digits {self._digits.known!r}); scrolled further than the harness has followed")
        if len(positions) > 1 or (positions and min(positions) % LABEL_STEP != phase):
            raise Failure(f"labels in view disagree on the scroll position: {sorted(positions)}, "
                          f"row pattern says {phase} mod {LABEL_STEP}")
        position = positions.pop()
        self._learn_labels(img, origin, position)
        return position

    def learn_label_digits(self, notches=50):
        """Follows the chart from the top down in moves of `notches` wheel notches
        until every digit has been seen in a label, then turns the wheel back as
        many notches.  Afterwards read_scroll_position reads any position, however
        it was reached.  Needs the wheel to scroll the chart, and leaves it at the top."""
        position = self.chart_scroll_position()
        if position != 0:
            raise Failure(f"learn_label_digits starts at the top, not at {position}")
        sent = 0
        while len(self._digits.known) < 10:
            if sent * WHEEL_STEP >= max_scroll_position():
                raise Failure(f"the labels down to the bottom show only the digits {self._digits.known!r}")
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
        return self._digits.known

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


# ---------------------------------------------------------------- reporting

class Report:
    """PASS/FAIL lines, printed figures, and a closing count."""

    def __init__(self, name):
        self.name, self.passed, self.failed = name, 0, 0

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"PASS {what}", flush=True)
        else:
            self.fail(what, detail)
        return ok

    def fail(self, what, detail=""):
        self.failed += 1
        if isinstance(detail, (list, tuple)):
            detail = "\n       ".join([""] + [str(d) for d in detail])
        print(f"FAIL {what}{': ' if detail else ''}{detail}", flush=True)

    def figure(self, what, value):
        print(f"FIGURE {what}: {value}", flush=True)

    def finish(self):
        print(f"{self.name}: {self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 and self.passed > 0 else 1
