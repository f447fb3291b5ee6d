"""Runs ruledchart on a private Xvfb (for machines without a display):
waits for the chart, saves a screenshot of the window, closes the window the
way a window manager does and exits with the program's exit code.
"""

import argparse
import os
import sys

from processes import Xvfb
from program import Program
from report import Failure


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--exe", required=True)
    ap.add_argument("--wm-close", required=True)
    ap.add_argument("--screenshot", required=True, help="PNG file to write")
    opts = ap.parse_args()
    opts.exe, opts.wm_close = os.path.abspath(opts.exe), os.path.abspath(opts.wm_close)
    shot = os.path.abspath(opts.screenshot)
    opts.artifacts = os.path.dirname(shot)
    os.makedirs(opts.artifacts, exist_ok=True)

    with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb, output="inherit") as prog:
        try:
            prog.find_window()
            _, seconds = prog.wait_for_chart(timeout=20)
            print(f"chart on screen {seconds:.2f} s after start", flush=True)
            print(f"screenshot: {prog.window_screenshot(shot)}", flush=True)
            code = prog.close(timeout=10)
        except Failure as err:
            print(f"FAIL {err}", file=sys.stderr, flush=True)
            if prog.window is not None and prog.proc.poll() is None:
                try:
                    print(f"screenshot: {prog.window_screenshot(shot)}", flush=True)
                except Failure as shot_err:
                    print(f"no screenshot: {shot_err}", file=sys.stderr)
            code = prog.proc.poll()
            return exit_status(code) if code else 1
    print(f"ruledchart exited with code {code}", flush=True)
    return exit_status(code)


def exit_status(code):
    """Shell-style status: a process killed by signal N gives 128+N."""
    return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(main())
