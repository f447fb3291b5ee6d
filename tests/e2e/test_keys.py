"""The chart from the keyboard, with real X input: Tab moves the focus from the
grid to the chart, and then Down/Up move it one line (8 px), Page Down/Page Up
one page (the 476 px view), Home and End to either end (0 and 15000 - 476 =
14524), each held inside that range.  While the grid has the focus the keys
leave the chart alone (the steps and their expectations: keyboard.py, which the
Windows build's test shares).

Printed: each move.
"""

from keyboard import check_keyboard
from processes import Xvfb
from program import Program, parse_args
from report import run_main


def check_keys(opts, report):
    with Xvfb(opts.artifacts) as xvfb, Program(opts, xvfb, name="keys") as prog:
        prog.find_window()
        prog.wait_for_chart()
        prog.learn_label_digits()
        check_keyboard(prog, report)


if __name__ == "__main__":
    run_main("e2e_keys", parse_args(__doc__), check_keys)
