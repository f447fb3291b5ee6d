"""ruledchart loses its X server: with the chart on screen, the private Xvfb
under it is killed (SIGKILL, no goodbye to its clients).  The program must
notice and end within 10 s instead of hanging; any exit code will do.

Printed figures: the time from the kill to the program's exit, and how it ended.
"""

import os
import signal
import subprocess
import time

from processes import Xvfb
from program import Program, parse_args
from report import run_main

EXIT_LIMIT = 10.0


def check_xkill(opts, report):
    with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb, name="xkill") as prog:
        prog.find_window()
        prog.wait_for_chart()
        os.killpg(xvfb.proc.pid, signal.SIGKILL)
        killed = time.monotonic()
        xvfb.proc.wait(timeout=10)
        try:
            code = prog.proc.wait(timeout=EXIT_LIMIT)
        except subprocess.TimeoutExpired:
            code = None
        took = time.monotonic() - killed
        if code is not None:
            how = f"killed by signal {-code}" if code < 0 else f"exit code {code}"
            report.figure("X server killed -> program gone", f"{took:.3f} s, {how}")
            report.figure("its last words", prog.log_tail(300).replace("\n", " | "))
        report.check(code is not None, f"the program ends within {EXIT_LIMIT:g} s of losing its X server",
                     f"still running after {took:.1f} s (killed now); output: {prog.log_tail()}")


if __name__ == "__main__":
    run_main("e2e_xkill", parse_args(__doc__), check_xkill)
