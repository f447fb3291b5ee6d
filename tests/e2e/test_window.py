"""ruledchart's main window on a bare X server: found by its title, placed and
sized as designed, shows the chart scrolled to the top, and closes cleanly
when a window manager asks it to.

Printed figures (not checked): time from process start to the chart on
screen, and peak resident memory.
"""

from chart_rules import CLIENT_GEOMETRY, INITIAL_VIEW_POINTS, WINDOW_TITLE, initial_view_problems
from processes import Xvfb
from program import Program, parse_args
from report import run_main


def check_window(opts, report):
    with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb, name="window") as prog:
        # Found by the program's pid and the exact title; the checks start with the title as read back.
        prog.find_window()
        title = prog.window_title()
        report.check(title == WINDOW_TITLE, "title is exactly 'Form1'", f"saw {title!r}")
        geometry = prog.geometry()
        report.check(geometry == CLIENT_GEOMETRY, f"client area x,y,w,h = {CLIENT_GEOMETRY}",
                     f"saw {geometry}")

        _, seconds = prog.wait_for_chart(timeout=20)
        report.figure("process start to chart on screen", f"{seconds:.2f} s (screenshot polling, +-0.3 s)")

        img = prog.screenshot("chart")
        problems = initial_view_problems(img, prog.chart_origin)
        report.check(not problems, f"chart pixels at the top of the view "
                                   f"({len(INITIAL_VIEW_POINTS)} points, rows, labels)",
                     problems + [f"screenshot {prog.last_screenshot}"])

        report.figure("peak RSS before closing", f"{prog.peak_rss_kib() / 1024:.1f} MiB")
        code = prog.close(timeout=10)
        report.check(code == 0, "exits with code 0 after WM_DELETE_WINDOW",
                     f"exit code {code}; output: {prog.log_tail()}")


if __name__ == "__main__":
    run_main("e2e_window", parse_args(__doc__), check_window)
