"""wine-run, the emulator every Windows test program runs through: a program's exit code and
output come back unchanged (else every Windows test would pass whatever it found), and with
RULEDCHART_WINE_XVFB=1 the program gets a private X display, without it none."""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "wine-run")

# environment added | exit code asked for | display the program must see
CASES = [
    ({}, 0, "none"),
    ({}, 1, "none"),
    ({}, 37, "none"),
    ({"RULEDCHART_WINE_XVFB": "1"}, 0, r":\d+"),
    ({"RULEDCHART_WINE_XVFB": "1"}, 5, r":\d+"),
]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--exe", required=True, help="wine_exit_code.exe")
    ap.add_argument("--prefix", required=True, help="the tests' Wine prefix")
    opts = ap.parse_args()
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "RULEDCHART_WINE_XVFB")}
    failed = 0
    for extra, code, display in CASES:
        what = f"exit code {code} with {extra or 'no display'}"
        res = subprocess.run([WINE_RUN, opts.prefix, opts.exe, str(code)], env={**base, **extra},
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        out = res.stdout.decode("utf-8", "replace").replace("\r\n", "\n").strip()
        ok = res.returncode == code and re.fullmatch(f"display {display}", out) is not None
        failed += not ok
        print(f"{'PASS' if ok else 'FAIL'} {what}: exit {res.returncode}, output {out!r}, "
              f"errors {res.stderr.decode('utf-8', 'replace').strip()!r}", flush=True)
    print(f"wine_run: {len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
