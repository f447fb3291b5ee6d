"""What a test script prints and how it ends: PASS/FAIL lines, figures, a closing
count, and the exit status CTest reads.

Every test script ends the same way:

    def check_something(opts, report):
        ...  report.check(ok, what, detail) ...

    if __name__ == "__main__":
        run_main("e2e_something", parse_args(__doc__), check_something)
"""

import sys


class Failure(Exception):
    """Something the test needed did not happen; the message says what was seen.

    Notes added on the way out (add_note, such as the program's last screenshot)
    are printed under the message when the failure stops a test."""


class Report:
    """PASS/FAIL lines, printed figures, and a closing count."""

    def __init__(self, name):
        self.name, self.passed, self.failed = name, 0, 0

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"PASS {what}", flush=True)
        else:
            self.fail(what, detail)
        return ok

    def fail(self, what, detail=""):
        self.failed += 1
        if isinstance(detail, (list, tuple)):
            detail = "\n       ".join([""] + [str(d) for d in detail])
        print(f"FAIL {what}{': ' if detail else ''}{detail}", flush=True)

    def figure(self, what, value):
        print(f"FIGURE {what}: {value}", flush=True)

    def finish(self):
        print(f"{self.name}: {self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 and self.passed > 0 else 1


def run_main(name, opts, checks):
    """Runs checks(opts, report) with a new Report named `name` and exits the process
    with its result.  A Failure that gets out of the checks stops the test: it is one
    more failed check, "<name> stopped", with its message and notes.  A test with no
    passed check fails too."""
    report = Report(name)
    try:
        checks(opts, report)
    except Failure as err:
        report.fail(f"{name} stopped", "\n       ".join([str(err), *getattr(err, "__notes__", ())]))
    sys.exit(report.finish())
