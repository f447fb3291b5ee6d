"""ruledchart on Wayland: the real executable under a private headless weston,
with Qt's wayland platform; screenshots come from weston-screenshooter.

For each way the compositor can go away, a fresh weston and a fresh program:
the chart must be drawn exactly as on X11, although the window is wherever
the compositor put it (a Wayland client cannot place its window); on an output
of scale 2 (weston --scale 2: Qt draws two device pixels for each of its own,
as the wayland platform does whatever Qt's own scaling is set to) every chart
pixel must be an exact 2 x 2 block; the program
must print nothing, since its ignored position request is no error; and when
the compositor goes away the program must end within 10 s with exit code 1:
Qt's wayland platform says "The Wayland connection broke" and exits with 1.

Printed figures: where the window went, and the time from the compositor's
end to the program's.
"""

import signal
import subprocess
import time

from chart_rules import (CHART_IN_CLIENT, CLIENT_GEOMETRY, INITIAL_VIEW_POINTS, block_problems,
                         first_column_and_row, initial_view_problems)
from program import parse_args
from report import Failure, run_main
import wayland as w

EXIT_LIMIT = 10.0
WAYLAND_LOST_EXIT_CODE = 1

# (how the compositor goes away, signal sent to it, the output's scale)
ENDINGS = [
    ("compositor killed", signal.SIGKILL, 1),
    ("compositor asked to quit", signal.SIGTERM, 1),
    ("output scale 2, compositor asked to quit", signal.SIGTERM, 2),
]
# Rows of the chart checked along its left edge at scale 2.
BLOCK_ROWS = 61


def run_case(opts, report, what, sig, scale, number):
    with w.Weston(opts.artifacts, scale=scale) as weston, \
            w.WaylandProgram(opts, weston, name=f"wayland-{number}") as prog:
        try:
            origin = prog.find_chart()
            report.figure(f"[{what}] chart pixel (0,0) on screen (asked for {CLIENT_GEOMETRY[:2]} "
                          f"+ {CHART_IN_CLIENT})", origin)
            if scale == 1:
                prog.wait_for_chart()
                img = prog.screenshot("chart")
                problems = initial_view_problems(img, origin)
            else:
                img = prog.screenshot("chart")
                problems = block_problems(img, origin, first_column_and_row(BLOCK_ROWS) + INITIAL_VIEW_POINTS,
                                          scale)
            blocks = f", each a {scale}x{scale} block" if scale != 1 else ""
            report.check(not problems, f"[{what}] chart pixels at the top of the view "
                                       f"({len(INITIAL_VIEW_POINTS)} points, rows, labels{blocks})",
                         problems[:8] + [f"screenshot {prog.last_screenshot}"])
            said = prog.log_tail()
            report.check(said == "(empty)", f"[{what}] the program prints nothing on Wayland", f"it printed: {said}")

            ended = weston.end(sig)
            try:
                code = prog.proc.wait(timeout=EXIT_LIMIT)
            except subprocess.TimeoutExpired:
                code = None
            took = time.monotonic() - ended
            report.check(code is not None, f"[{what}] the program ends within {EXIT_LIMIT:g} s",
                         f"still running after {took:.1f} s (killed now)")
            if code is not None:
                report.figure(f"[{what}] compositor gone -> program gone", f"{took:.3f} s, exit code {code}")
                report.figure(f"[{what}] its last words", prog.log_tail(300).replace("\n", " | "))
                report.check(code == WAYLAND_LOST_EXIT_CODE, f"[{what}] exit code {WAYLAND_LOST_EXIT_CODE}",
                             f"exit code {code}; output: {prog.log_tail()}")
        except Failure as err:
            report.fail(f"[{what}] stopped", f"{err}\n       last screenshot: {prog.last_screenshot}")


def check_wayland(opts, report):
    for number, (what, sig, scale) in enumerate(ENDINGS, 1):
        try:
            run_case(opts, report, what, sig, scale, number)
        except Failure as err:
            report.fail(f"[{what}] no compositor", str(err))


if __name__ == "__main__":
    run_main("e2e_wayland", parse_args(__doc__), check_wayland)
