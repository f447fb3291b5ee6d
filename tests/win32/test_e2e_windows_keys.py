"""ruledchart.exe under Wine from the keyboard, with real X input, as the Linux build's
test checks it (tests/e2e/keyboard.py): a click into the grid, Tab to the chart, then
Down, Up, Page Down, Page Up, End and Home, each moving the chart as the rules say,
and nothing moving while the grid has the focus.

Printed: each move.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winehost  # noqa: E402
# The Linux end-to-end harness, on the path winehost sets.
from keyboard import check_keyboard  # noqa: E402
from processes import Xvfb  # noqa: E402
from report import run_main  # noqa: E402


def check_keys(opts, report):
    with Xvfb(opts.artifacts) as xvfb, winehost.WineProgram(opts, xvfb, name="keys") as prog:
        prog.find_window(timeout=60)
        prog.wait_for_chart(timeout=60)
        prog.learn_label_digits()
        check_keyboard(prog, report)


if __name__ == "__main__":
    run_main("win32_e2e_keys", winehost.parse_args(__doc__), check_keys)
