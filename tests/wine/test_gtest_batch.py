"""gtest-batch, the runner that gives CTest each case of a GoogleTest program from one run of the
whole program: every case reports the result, output and exit code a run of it alone gives, the
program starts once per CTest run, a run without a report falls back to one start per case, and
runs it must not batch pass straight through. Run on a Linux build of a small fixture program (the
runner is the same for Wine's programs; the parent process plays CTest)."""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from report import run_main  # noqa: E402  (found through the path set above)

BATCH = os.path.join(HERE, "gtest-batch")

# case | exit code of a run of the case alone | text its output must hold
CASES = [
    ("Batch.Passes", 0, "[       OK ] Batch.Passes"),
    ("Batch.Fails", 1, "the expected failure"),
    ("Batch.Skips", 0, "[  SKIPPED ] Batch.Skips"),
    ("Batch.EndsTheProcessWhenAsked", 0, "[       OK ] Batch.EndsTheProcessWhenAsked"),
    ("Some/Rows.ArePositive/0", 0, "[       OK ] Some/Rows.ArePositive/0"),
    ("Some/Rows.ArePositive/1", 0, "[       OK ] Some/Rows.ArePositive/1"),
]


def run_case(fixture, results, case, env, parent="python3"):
    res = subprocess.run(
        [sys.executable, BATCH, "--batch-parent", parent, "--results", results, "--",
         fixture, f"--gtest_filter={case}", "--gtest_also_run_disabled_tests"],
        env=env, capture_output=True, text=True, timeout=60, check=False)
    return res.returncode, res.stdout + res.stderr


def starts(path):
    try:
        with open(path, encoding="utf-8") as f:
            return len(f.read().splitlines())
    except FileNotFoundError:
        return 0


def check_ctest_run(report, fixture, tmp, env, label):
    """One CTest run: every case through the runner, as CTest would start them."""
    results = os.path.join(tmp, "results")
    outcome = {}
    for case, code, text in CASES:
        got_code, output = run_case(fixture, results, case, env)
        outcome[case] = got_code
        report.check(got_code == code and text in output,
                     f"{label}: {case} exits {code} and prints its own output", f"exit {got_code}, output:\n{output}")
        others = [c for c, _, _ in CASES if c != case]
        report.check(not any(f"[ RUN      ] {c}\n" in output for c in others),
                     f"{label}: {case} prints no other case's output", output)
    return outcome


def parse_args():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--fixture", required=True)
    return ap.parse_args()


def check_gtest_batch(opts, report):
    with tempfile.TemporaryDirectory() as tmp:
        counter = os.path.join(tmp, "starts")
        env = dict(os.environ, GTEST_BATCH_FIXTURE_STARTS=counter)
        env.pop("GTEST_BATCH_FIXTURE_CRASH", None)

        check_ctest_run(report, opts.fixture, tmp, env, "one run")
        report.check(starts(counter) == 1, "the program starts once for all its cases",
                     f"{starts(counter)} starts")

        # Another parent process is another CTest run: the program runs again, once.
        code = subprocess.run(
            [sys.executable, "-c",
             "import subprocess, sys; sys.exit(subprocess.run(sys.argv[1:]).returncode)",
             sys.executable, BATCH, "--batch-parent", "python3", "--results", os.path.join(tmp, "results"),
             "--", opts.fixture, "--gtest_filter=Batch.Passes"],
            env=env, capture_output=True, timeout=60, check=False).returncode
        report.check(code == 0 and starts(counter) == 2, "a new CTest run runs the program again",
                     f"exit {code}, {starts(counter)} starts")

        # A run that leaves no report: every case runs alone, and the one that ends the process fails.
        crash_tmp = os.path.join(tmp, "crash")
        os.makedirs(crash_tmp)
        crash_counter = os.path.join(crash_tmp, "starts")
        crash_env = dict(env, GTEST_BATCH_FIXTURE_STARTS=crash_counter, GTEST_BATCH_FIXTURE_CRASH="1")
        codes = {case: run_case(opts.fixture, os.path.join(crash_tmp, "results"), case, crash_env)[0]
                 for case, _, _ in CASES}
        want = {case: code for case, code, _ in CASES if case != "Batch.EndsTheProcessWhenAsked"}
        report.check(codes.pop("Batch.EndsTheProcessWhenAsked") != 0,
                     "without a report, the case that ends the process fails")
        report.check(codes == want, "without a report, every other case runs alone with its own result", f"{codes}")
        report.check(starts(crash_counter) == 1 + len(CASES),
                     "without a report, one start for the whole run and one per case",
                     f"{starts(crash_counter)} starts")

        # A run started by anything but the batch parent (a person at a shell) is the case alone.
        single_counter = os.path.join(tmp, "single")
        single_env = dict(env, GTEST_BATCH_FIXTURE_STARTS=single_counter)
        for case, code, text in CASES[:3]:
            got_code, output = run_case(opts.fixture, os.path.join(tmp, "single-results"), case, single_env,
                                        parent="ctest")
            report.check(got_code == code and text in output, f"outside CTest, {case} runs alone", output)
        report.check(starts(single_counter) == 3, "outside CTest, one start per case",
                     f"{starts(single_counter)} starts")


if __name__ == "__main__":
    run_main("gtest_batch", parse_args(), check_gtest_batch)
