"""ruledchart without a display: when the platform Qt would load has no
display server to reach, the program says so in one line on standard error
and exits with code 1 -- no abort, no core file, nothing on standard output.
A display counts only when it can be connected to: a DISPLAY or
WAYLAND_DISPLAY naming nothing is no display.  With a live X server and no
platform named, the window comes up as usual.
"""

import os
import subprocess
import tempfile

from chart_rules import WINDOW_TITLE
from processes import SCRUBBED_ENV, Xvfb
from program import Program, parse_args
from report import Failure, run_main

NEITHER = "ruledchart: no display: neither WAYLAND_DISPLAY nor DISPLAY reaches a display server"
XCB = 'ruledchart: no display: QT_QPA_PLATFORM is "xcb" but DISPLAY reaches no X server'
WAYLAND = 'ruledchart: no display: QT_QPA_PLATFORM is "wayland" but WAYLAND_DISPLAY reaches no Wayland compositor'


def unused_display():
    """An X display number no server listens on."""
    for number in range(4321, 4421):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise Failure("no free X display number between 4321 and 4420")


def cases(runtime_dir):
    dead_x = unused_display()
    no_socket = {"WAYLAND_DISPLAY": "ruledchart-no-compositor", "XDG_RUNTIME_DIR": runtime_dir}
    # (what, environment on top of a scrubbed one, the line on standard error)
    return [
        ("neither variable set", {}, NEITHER),
        (f"DISPLAY={dead_x}, no server there", {"DISPLAY": dead_x}, NEITHER),
        ("WAYLAND_DISPLAY names no socket", dict(no_socket), NEITHER),
        ("QT_QPA_PLATFORM=xcb, DISPLAY with no server", {"QT_QPA_PLATFORM": "xcb", "DISPLAY": dead_x}, XCB),
        ("QT_QPA_PLATFORM=wayland, no compositor", {"QT_QPA_PLATFORM": "wayland", **no_socket}, WAYLAND),
    ]


def scrubbed_env(extra):
    env = {k: v for k, v in os.environ.items() if k not in SCRUBBED_ENV}
    env.pop("WAYLAND_SOCKET", None)
    env.update(extra)
    return env


def check_refusal(opts, what, extra, line, report):
    with tempfile.TemporaryDirectory() as cwd:
        try:
            res = subprocess.run([opts.exe], env=scrubbed_env(extra), cwd=cwd, stdin=subprocess.DEVNULL,
                                 capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            report.fail(f"[{what}] the program ends by itself", "still running after 30 s")
            return
        leftovers = os.listdir(cwd)
    err = res.stderr.decode("utf-8", "replace")
    report.check(res.returncode == 1, f"[{what}] exit code 1", f"exit code {res.returncode}; stderr {err!r}")
    report.check(err == line + "\n", f"[{what}] one line on standard error: {line!r}", f"saw {err!r}")
    report.check(res.stdout == b"", f"[{what}] nothing on standard output", f"saw {res.stdout[:200]!r}")
    report.check(not leftovers, f"[{what}] no core file or other file left behind", f"found {leftovers}")


def check_live_display(opts, runtime_dir, report):
    """The check must not refuse a display that is there: no platform named, a live X server."""
    with Xvfb(opts.artifacts) as xvfb:
        env = scrubbed_env({"DISPLAY": xvfb.display, "WAYLAND_DISPLAY": "ruledchart-no-compositor",
                            "XDG_RUNTIME_DIR": runtime_dir})
        with Program(opts, xvfb, name="live-display", env=env) as prog:
            try:
                prog.find_window()
                title = prog.window_title()
                report.check(title == WINDOW_TITLE, "with a live X server and no platform named, "
                                                    f"the window {WINDOW_TITLE!r} comes up", f"saw {title!r}")
                code = prog.close(timeout=10)
                report.check(code == 0, "and closes with exit code 0", f"exit code {code}; {prog.log_tail()}")
            except Failure as err:
                report.fail("with a live X server and no platform named, the window comes up", str(err))


def check_no_display(opts, report):
    with tempfile.TemporaryDirectory() as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        for what, extra, line in cases(runtime_dir):
            check_refusal(opts, what, extra, line, report)
        check_live_display(opts, runtime_dir, report)


if __name__ == "__main__":
    run_main("e2e_no_display", parse_args(__doc__), check_no_display)
