"""What the Windows build says about itself, read here from the files it is made from: the name of
the desktop entry, the copyright line of LICENSE and its holder (the publisher)."""

import os
import re

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DESKTOP_ENTRY = os.path.join(SOURCE, "data", "io.github.ruledchart.RuledChart.desktop")
LICENSE = os.path.join(SOURCE, "LICENSE")


def _first_match(path, pattern):
    with open(path, encoding="utf-8") as f:
        for line in f:
            found = re.match(pattern, line.rstrip("\n"))
            if found:
                return found
    raise SystemExit(f"FAIL: no line like {pattern!r} in {path}")


NAME = _first_match(DESKTOP_ENTRY, r"Name=(.+)$").group(1)
_copyright = _first_match(LICENSE, r"(Copyright \(c\) [0-9, -]+ (.+))$")
COPYRIGHT, PUBLISHER = _copyright.group(1), _copyright.group(2)

