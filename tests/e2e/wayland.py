"""Wayland for the end-to-end tests: a private weston compositor per test, and
the real ruledchart executable on it with Qt's wayland platform.

Every Weston gets a new XDG_RUNTIME_DIR (a 0700 folder of its own) and its own
socket name, so tests run side by side; stop() kills it together with the
helper clients it started and removes the folder.  Two kinds:

- headless: no screen and no input device at all.  Started with --debug, the
  only way weston 10 lets the weston-screenshooter client take screenshots.
- nested in an Xvfb: weston's X11 back end shows its output in a window on the
  X server, and that gives the compositor a seat, so xdotool's pointer and
  wheel reach Wayland clients.  Screenshots are those of the Xvfb, in the same
  coordinates as the pointer.

A Wayland client cannot choose where its window goes, so the chart is found on
a screenshot (locate_chart) instead of from the window's geometry.

Typical use:

    with Xvfb(artifacts) as xvfb, w.Weston(artifacts, nested_in=xvfb) as weston, \\
            w.WaylandProgram(opts, weston) as prog:
        prog.find_chart()
        prog.wait_for_chart()
        prog.wheel(1)
        code = prog.close()
"""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time

from chart_rules import CHART_IN_CLIENT, LABEL_STEP, ROW_STEP, expected_row_kind, label_ink_width, row_kind
from images import BLACK, WHITE, Image
from processes import SCREEN_SIZE, SCRUBBED_ENV, read_log_tail, run, stop_group, tool
from program import Program
from report import Failure

# The close button of the title bar Qt's wayland platform draws itself (its
# "bradient" decoration): its centre, relative to the client area's top-left.
CLOSE_BUTTON_IN_CLIENT = (847, -16)
# Offsets from that centre that the button's cross covers (ink), and that lie
# between its arms (no ink): enough to tell the button from anything else.
CLOSE_CROSS_INK = ((0, 0), (-3, -3), (4, -3), (-3, 4), (4, 4))
CLOSE_CROSS_GAPS = ((0, -4), (0, 5), (-4, 0), (5, 0))
# The title bar's own colour is read this far above the centre; the cross is
# darker than it by more than this.
CLOSE_TITLE_BAR_DY = -8
CLOSE_CROSS_CONTRAST = 24

# A tick row's first pixels: a black dotted stub, then white up to the first guide.
_TICK_ROW_START = bytes([*BLACK, *WHITE] * 2 + [*BLACK] + [*WHITE] * 3)

def locate_chart(img):
    """Screen position of chart pixel (0,0) when the chart is shown scrolled to
    the top, or None when no such chart is on the screenshot."""
    top_rows = "".join(expected_row_kind(y) for y in range(LABEL_STEP * 2 + 13))
    found = set()
    for y in range(ROW_STEP, img.height):
        row = img.region(0, y, img.width, 1)
        at = row.find(_TICK_ROW_START)
        while at >= 0:
            origin = (at // 3, y - ROW_STEP)
            if at % 3 == 0 and origin[1] + len(top_rows) <= img.height and origin[0] + 5 <= img.width:
                if "".join(row_kind(img, origin, r) for r in range(len(top_rows))) == top_rows:
                    # The rows repeat every 50 px; only the labels tell the top from further down.
                    widths = [label_ink_width(img, origin, r) for r in (0, 50, 100)]
                    if widths[0] < widths[1] < widths[2]:
                        found.add(origin)
            at = row.find(_TICK_ROW_START, at + 1)
    if len(found) > 1:
        raise Failure(f"{len(found)} charts on the screenshot, at {sorted(found)}")
    return found.pop() if found else None


def _die_with_parent():
    """Runs in weston's process before exec: the kernel kills it when the test
    process ends, even when CTest kills the test at its timeout."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGKILL)


class Weston:
    """A private weston 10: headless (nested_in=None) or in a window on an Xvfb."""

    _count = 0

    def __init__(self, artifacts, nested_in=None, scale=1):
        """scale: the output's scale, which weston tells its clients (wl_output.scale): a client
        then draws `scale` device pixels for each of its logical ones."""
        Weston._count += 1
        # Nested, weston's window covers the whole X screen: screen and output coordinates are the same.
        self.artifacts, self.xvfb, self.scale = artifacts, nested_in, scale
        self.size = nested_in.size if nested_in else SCREEN_SIZE
        self.socket = f"ruledchart-{os.getpid()}-{Weston._count}"
        self.proc = self.runtime_dir = None
        self.log_path = os.path.join(artifacts, f"weston-{self.socket}.log")
        self.shots = 0

    @property
    def headless(self):
        return self.xvfb is None

    def _base_env(self):
        env = self.xvfb.env() if self.xvfb else {k: v for k, v in os.environ.items() if k not in SCRUBBED_ENV}
        env.pop("WAYLAND_SOCKET", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        return env

    def env(self):
        """Environment of a Wayland client of this compositor (no X display to fall back on)."""
        env = {k: v for k, v in self._base_env().items() if k not in SCRUBBED_ENV}
        env["WAYLAND_DISPLAY"] = self.socket
        env["QT_QPA_PLATFORM"] = "wayland"
        return env

    def start(self, timeout=20.0):
        backend = "headless" if self.headless else "x11"
        # --idle-time=0: the shell must not lock the screen however slow a test is.
        cmd = [tool("weston"), f"--backend={backend}-backend.so", f"--socket={self.socket}",
               f"--width={self.size[0]}", f"--height={self.size[1]}", "--use-pixman",
               "--idle-time=0", f"--log={self.log_path}"]
        if self.headless:
            cmd.append("--debug")
        if self.scale != 1:
            cmd.append(f"--scale={self.scale}")
        # mkdtemp makes the folder 0700, as libwayland wants of XDG_RUNTIME_DIR.
        self.runtime_dir = tempfile.mkdtemp(prefix="ruledchart-xdg-")
        with open(self.log_path + ".stderr", "wb") as out:
            self.proc = subprocess.Popen(cmd, env=self._base_env(), stdin=subprocess.DEVNULL,
                                         stdout=out, stderr=out, start_new_session=True,
                                         preexec_fn=_die_with_parent)
        socket_path = os.path.join(self.runtime_dir, self.socket)
        deadline = time.monotonic() + timeout
        while not os.path.exists(socket_path):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                state = f"exited with code {self.proc.poll()}" if self.proc.poll() is not None else "still starting"
                self.stop()
                raise Failure(f"weston did not open its socket within {timeout:.0f} s ({state}); "
                              f"log: {self.log_tail()}")
            time.sleep(0.05)
        return self

    def pids(self):
        return (self.proc.pid,) if self.headless else (self.proc.pid, self.xvfb.proc.pid)

    def screenshot(self, path):
        """The whole output as a PNG file at path."""
        if not self.headless:
            run([tool("import"), "-silent", "-window", "root", "PNG24:" + path], env=self.xvfb.env(), timeout=30)
            return path
        # The client writes a file named after the current second into its working folder.
        self.shots += 1
        folder = os.path.join(self.runtime_dir, f"shot-{self.shots}")
        os.mkdir(folder)
        try:
            res = subprocess.run([tool("weston-screenshooter")], cwd=folder, env=self.env(),
                                 capture_output=True, timeout=30, check=False)
            files = os.listdir(folder)
            if res.returncode != 0 or len(files) != 1:
                raise Failure(f"weston-screenshooter exited {res.returncode} leaving {files}: "
                              f"{res.stderr.decode('utf-8', 'replace').strip()}")
            shutil.move(os.path.join(folder, files[0]), path)
        except subprocess.TimeoutExpired:
            raise Failure("weston-screenshooter did not finish within 30 s") from None
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        return path

    def end(self, sig):
        """Sends sig to weston itself, not to the clients it started, and waits for it to end.
        Returns the time the signal was sent (time.monotonic)."""
        sent = time.monotonic()
        os.kill(self.proc.pid, sig)
        try:
            self.proc.wait(timeout=10)
            return sent
        except subprocess.TimeoutExpired:
            raise Failure(f"weston was still running 10 s after signal {sig}") from None

    def log_tail(self, size=600):
        return read_log_tail(self.log_path, size)

    def stop(self):
        stop_group(self.proc)
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False


class WaylandProgram(Program):
    """One run of the executable on a Weston; the harness's chart reading, with
    the chart found on the screen instead of through an X window."""

    def __init__(self, opts, weston, **kwargs):
        super().__init__(opts, weston, **kwargs)
        self.weston = weston
        self._origin = None

    def server_pids(self):
        return self.weston.pids()

    def find_chart(self, timeout=20.0):
        """Polls screenshots until the chart is on screen, scrolled to the top, and
        remembers where: nothing moves a window on this compositor afterwards.  At an
        output scale of n the chart is looked for at 1/n of the screenshot's size, and
        its place is given in device pixels."""
        scale = self.weston.scale
        deadline = time.monotonic() + timeout
        while True:
            self._check_alive("waiting for its chart")
            origin = locate_chart(self.screenshot("finding", sample=scale))
            if origin:
                self._origin = (origin[0] * scale, origin[1] * scale)
                return self._origin
            if time.monotonic() > deadline:
                raise Failure(f"no chart on screen after {timeout:.0f} s; screenshot {self.last_screenshot}; "
                              f"program output: {self.log_tail()}")
            time.sleep(0.1)

    @property
    def chart_origin(self):
        if self._origin is None:
            raise Failure("the chart's place is not known yet (call find_chart first)")
        return self._origin

    @property
    def client_origin(self):
        return (self.chart_origin[0] - CHART_IN_CLIENT[0], self.chart_origin[1] - CHART_IN_CLIENT[1])

    def screenshot(self, tag=None, sample=1):
        self.shots += 1
        path = os.path.join(self.artifacts, f"{self.name}-{tag or 'screen'}.png")
        self.weston.screenshot(path)
        self.last_screenshot = path
        return Image.from_png(path, sample)

    def xdotool(self, *args, timeout=10.0, check=True):
        if self.weston.headless:
            raise Failure("a headless weston has no seat: no pointer, no wheel")
        return run([tool("xdotool"), *map(str, args)], env=self.weston.xvfb.env(), timeout=timeout, check=check)

    def park_pointer(self):
        """Moves the pointer onto weston's panel, where its cursor hides nothing of the window."""
        self.move_mouse(self.weston.size[0] // 2, 8)

    def close(self, timeout=10.0):
        """Clicks the close button of the window's title bar; returns the exit code.
        Kills the program and fails if it is still running after timeout."""
        self._check_alive("about to be closed")
        cx = self.client_origin[0] + CLOSE_BUTTON_IN_CLIENT[0]
        cy = self.client_origin[1] + CLOSE_BUTTON_IN_CLIENT[1]
        self.park_pointer()
        img = self.screenshot("close-button")

        # The cross is black on an active window's title bar and grey on an inactive one's.
        title_bar = max(img.pixel(cx, cy + CLOSE_TITLE_BAR_DY))

        def inked(dx, dy):
            return max(img.pixel(cx + dx, cy + dy)) < title_bar - CLOSE_CROSS_CONTRAST
        if not all(inked(*d) for d in CLOSE_CROSS_INK) or any(inked(*d) for d in CLOSE_CROSS_GAPS):
            raise Failure(f"no close button (a cross) centred at screen ({cx},{cy}); "
                          f"screenshot {self.last_screenshot}")
        self.click(cx, cy)
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop_group(self.proc, grace=1.0)
            raise Failure(f"the program was still running {timeout:.0f} s after a click on its close button; "
                          f"killed it") from None
