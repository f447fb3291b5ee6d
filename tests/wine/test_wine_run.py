"""wine-run, the emulator every Windows test program runs through: a program's exit code and
output come back unchanged (else every Windows test would pass whatever it found), and with
RULEDCHART_WINE_XVFB=1 the program gets a private X display, without it none. A GoogleTest run that
fails without printing anything (Wine never started it) is run once more; any other run once."""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from report import run_main  # noqa: E402  (found through the path set above)

WINE_RUN = os.path.join(HERE, "wine-run")

# environment added | exit code asked for | display the program must see
CASES = [
    ({}, 0, "none"),
    ({}, 1, "none"),
    ({}, 37, "none"),
    ({"RULEDCHART_WINE_XVFB": "1"}, 0, r":\d+"),
    ({"RULEDCHART_WINE_XVFB": "1"}, 5, r":\d+"),
]


# A stand-in for Wine's loader that plays out one start after another: each start takes the next line
# of its script, "status text" (text may be empty), prints the text and ends with the status.
FAKE_WINE = """#!/bin/sh
n=$(cat "$0.count" 2>/dev/null || echo 0)
n=$((n + 1))
echo "$n" > "$0.count"
line=$(sed -n "${n}p" "$0.script")
status=${line%% *}
text=${line#* }
[ "$text" = "$line" ] && text=
[ -n "$text" ] && echo "$text"
exit "$status"
"""

# program arguments | the starts Wine makes | exit code | output | starts expected
SECOND_TRY_CASES = [
    (["--gtest_filter=A.B"], ["1", "0 [  PASSED  ] 1 test."], 0, "[  PASSED  ] 1 test.", 2),
    (["--gtest_filter=A.B"], ["1", "1"], 1, "", 2),
    (["--gtest_filter=A.B"], ["1 [  FAILED  ] A.B", "0"], 1, "[  FAILED  ] A.B", 1),
    (["--gtest_list_tests"], ["0 A.", "0"], 0, "A.", 1),
    (["7"], ["1", "0"], 1, "", 1),
]


def check_second_tries(prefix, base, report):
    """Each case in SECOND_TRY_CASES, run through a stand-in for Wine."""
    with tempfile.TemporaryDirectory() as tmp:
        wine = os.path.join(tmp, "wine")
        with open(wine, "w") as f:
            f.write(FAKE_WINE)
        os.chmod(wine, 0o755)
        for args, starts, code, output, expected_starts in SECOND_TRY_CASES:
            with open(wine + ".script", "w") as f:
                f.write("\n".join(starts) + "\n")
            if os.path.exists(wine + ".count"):
                os.remove(wine + ".count")
            res = subprocess.run([WINE_RUN, prefix, "program.exe", *args], env={**base, "WINE": wine},
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            with open(wine + ".count") as f:
                made = int(f.read())
            out = res.stdout.decode("utf-8", "replace").strip()
            report.check(res.returncode == code and out == output and made == expected_starts,
                         f"{args} with starts {starts}: exit {res.returncode}, output {out!r}, {made} starts, "
                         f"errors {res.stderr.decode('utf-8', 'replace').strip()!r}")


def parse_args():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--exe", required=True, help="wine_exit_code.exe")
    ap.add_argument("--prefix", required=True, help="the tests' Wine prefix")
    return ap.parse_args()


def check_wine_run(opts, report):
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "RULEDCHART_WINE_XVFB")}
    for extra, code, display in CASES:
        what = f"exit code {code} with {extra or 'no display'}"
        res = subprocess.run([WINE_RUN, opts.prefix, opts.exe, str(code)], env={**base, **extra},
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        out = res.stdout.decode("utf-8", "replace").replace("\r\n", "\n").strip()
        report.check(res.returncode == code and re.fullmatch(f"display {display}", out) is not None,
                     f"{what}: exit {res.returncode}, output {out!r}, "
                     f"errors {res.stderr.decode('utf-8', 'replace').strip()!r}")
    check_second_tries(opts.prefix, base, report)


if __name__ == "__main__":
    run_main("wine_run", parse_args(), check_wine_run)
