"""Command-line junk has no effect on ruledchart: Qt's own options, odd bytes
and empty arguments all give the same window titled 'Form1', at the same
place and size, with the same chart pixels as a run without arguments, and
the program still exits with code 0 when its window is closed.
"""

from chart_rules import CHART_VISIBLE, CLIENT_GEOMETRY, WINDOW_TITLE, initial_view_problems
from images import diff_regions
from processes import Xvfb
from program import Program, parse_args
from report import Failure, run_main

# (what, arguments); the first case is the reference the others are compared to.  Each of the others
# packs arguments of one kind together: if any of them had an effect, the run would differ.
CASES = [
    ("no arguments", []),
    ("Qt's own options", ["-platform", "offscreen", "-style", "fusion", "-reverse", "-geometry", "100x100+0+0",
                          "-qwindowgeometry", "100x100+0+0", "-qwindowtitle", "X",
                          "-stylesheet", "/nonexistent/ruledchart.qss"]),
    ("another display and help", ["-display", ":99", "--platform=offscreen", "--help"]),
    ("odd bytes, an empty string and a pile of words",
     [b"\xff\xfe\xc3\x28\x80junk", "", "--", "-", "--version", "-v", "file.txt", "-x=1", "x" * 4096]),
]

CHART_W, CHART_H = CHART_VISIBLE


def run_case(opts, xvfb, index, what, args, reference, report):
    """Returns the chart pixels of this run (None if it did not get that far)."""
    with Program(opts, xvfb, args=args, name=f"args-{index:02d}") as prog:
        try:
            want = [a if isinstance(a, bytes) else a.encode() for a in args]
            report.check(prog.cmdline()[1:] == want, f"[{what}] arguments reach the program unchanged",
                         f"/proc cmdline {prog.cmdline()!r}")
            prog.find_window(timeout=15)
            title = prog.window_title()
            report.check(title == WINDOW_TITLE, f"[{what}] title is 'Form1'", f"saw {title!r}")
            geometry = prog.geometry()
            report.check(geometry == CLIENT_GEOMETRY, f"[{what}] client area {CLIENT_GEOMETRY}",
                         f"saw {geometry}")
            prog.wait_for_chart(timeout=15)
            img = prog.screenshot("chart")
            origin = prog.chart_origin
            chart = img.region(origin[0], origin[1], CHART_W, CHART_H)
            if reference is None:
                problems = initial_view_problems(img, origin)
                report.check(not problems, f"[{what}] chart pixels follow the drawing rules",
                             problems + [f"screenshot {prog.last_screenshot}"])
            else:
                count, first = diff_regions(reference, chart, CHART_W)
                report.check(count == 0, f"[{what}] chart pixels identical to a run without arguments",
                             f"{count} pixels differ, first at chart {first}; screenshot {prog.last_screenshot}")
            code = prog.close(timeout=10)
            report.check(code == 0, f"[{what}] exits with code 0 after WM_DELETE_WINDOW",
                         f"exit code {code}; output: {prog.log_tail()}")
            return chart
        except Failure as err:
            report.fail(f"[{what}] run stopped", f"{err}\n       last screenshot: {prog.last_screenshot}")
            return None


def check_args(opts, report):
    with Xvfb(opts.artifacts) as xvfb:
        reference = None
        for index, (what, args) in enumerate(CASES):
            chart = run_case(opts, xvfb, index, what, args, reference, report)
            if reference is None:
                if chart is None:
                    report.fail("remaining cases not run", "the run without arguments failed")
                    break
                reference = chart


if __name__ == "__main__":
    run_main("e2e_args", parse_args(__doc__), check_args)
