"""Runs a command with a private Xvfb as its display and returns its exit code.

    on_display.py [--artifacts DIR] -- COMMAND [ARGUMENTS...]

The Win32 back-end tests make real windows; under Wine those are X windows, so they need a display of
their own (CTest runs tests in parallel)."""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness as h  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--artifacts", default=None)
    ap.add_argument("command", nargs=argparse.REMAINDER)
    opts = ap.parse_args()
    command = opts.command[1:] if opts.command[:1] == ["--"] else opts.command
    if not command:
        ap.error("no command")
    artifacts = os.path.abspath(opts.artifacts or ".")
    os.makedirs(artifacts, exist_ok=True)
    with h.Xvfb(artifacts) as xvfb:
        return subprocess.run(command, env=xvfb.env(), stdin=subprocess.DEVNULL, check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
