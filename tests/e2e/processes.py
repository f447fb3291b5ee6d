"""The processes of a test: helper tools run to their end, and the private Xvfb
the program under test shows its window on.

Only Debian's tools are used (Xvfb, xdotool, xrdb, ImageMagick's import/convert,
valgrind, readelf, fc-match), each looked for where Debian installs it first.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import time

from report import Failure

# The screen of every private X server (tests/wine/wine-env.sh uses the same size).
SCREEN_SIZE = (1280, 1024)

TOOLS = {
    "Xvfb": ["/usr/bin/Xvfb"],
    "xdotool": ["/usr/bin/xdotool"],
    "xrdb": ["/usr/bin/xrdb"],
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


def built_with_address_sanitizer(path):
    """True when the executable loads AddressSanitizer's run-time: its memory
    and speed are then the sanitizer's as much as the program's."""
    # GCC links the run-time as libasan.so, clang into the executable; both export its entry point.
    res = run([tool("readelf"), "--dyn-syms", "--wide", path], timeout=30)
    return re.search(rb"\s__asan_init\b", res.stdout) is not None


def read_log_tail(path, size):
    """The last `size` bytes of a log file as text: "(empty)" or "(no log)" when there is nothing."""
    try:
        with open(path, "rb") as f:
            return f.read()[-size:].decode("utf-8", "replace").strip() or "(empty)"
    except OSError:
        return "(no log)"


def stop_group(proc, grace=5.0):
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

    def merge_resources(self, resources):
        """Adds X resources ({"Xft.dpi": 144}) to the root window's RESOURCE_MANAGER, as a desktop
        does at login; this server's clients started afterwards read them."""
        text = "".join(f"{name}: {value}\n" for name, value in resources.items())
        run([tool("xrdb"), "-nocpp", "-merge"], env=self.env(), stdin_data=text.encode())

    def env(self):
        env = {k: v for k, v in os.environ.items() if k not in SCRUBBED_ENV}
        env["DISPLAY"] = self.display
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def log_tail(self, size=600):
        return read_log_tail(self.log_path, size)

    def stop(self):
        stop_group(self.proc)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False
