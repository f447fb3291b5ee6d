#!/usr/bin/env python3
"""Runs every benchmark and prints one table: each figure beside its floor, the ratio, and the target.

    run_benchmarks.py --build BUILD_DIR [--runs N]

Render and surface memory come from render_bench and surface_memory; start-up alternates the program
(ending after its first frame) with the floor program on a private Xvfb; wheel latency is measured
offscreen by wheel_bench. Nothing here passes or fails: targets are shown, not asserted.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402  (the e2e tests' Xvfb helper)

SIZES = [(831, 15000), (1662, 30000), (831, 150000)]


def run(cmd, env=None, timeout=600):
    return subprocess.run(cmd, env=env, check=True, capture_output=True, text=True, timeout=timeout).stdout


def render(build, warm=False):
    out = run([os.path.join(build, "bench", "render_bench")] + (["--warm"] if warm else []) + [
               "--benchmark_format=json",
               "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
              env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name, w, h = b["run_name"].split("/")
            medians[(name, int(w), int(h))] = b["real_time"]  # milliseconds
    return medians


def surface_memory(build):
    """(bytes the surface's bitmap allocated, growth of the process's peak RSS) per size."""
    memory = {}
    for w, h in SIZES:
        fields = run([os.path.join(build, "bench", "surface_memory"), str(w), str(h)],
                     env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).split()
        memory[(w, h)] = (int(fields[fields.index("surface-bytes") + 1]),
                          int(fields[fields.index("peak-growth-bytes") + 1]))
    return memory


def first_frame(exe, env):
    start = time.monotonic_ns()
    out = run([exe], env=env, timeout=60).split()
    frame_ns = int(out[out.index("first-frame-ns") + 1])
    return (frame_ns - start) / 1e6, int(out[out.index("vmhwm-kib") + 1])


def startup(build, runs):
    program = os.path.join(build, "bench", "ruledchart_firstframe")
    floor = os.path.join(build, "bench", "floor_app")
    times = {"program": [], "floor": []}
    rss = {"program": [], "floor": []}
    with tempfile.TemporaryDirectory() as artifacts, harness.Xvfb(artifacts) as xvfb:
        env = xvfb.env()
        first_frame(floor, env)  # warm the font and plugin caches for both
        for _ in range(runs):
            for name, exe in (("program", program), ("floor", floor)):
                ms, kib = first_frame(exe, env)
                times[name].append(ms)
                rss[name].append(kib)
    return ({k: statistics.median(v) for k, v in times.items()},
            {k: statistics.median(v) for k, v in rss.items()})


def wheel(build):
    fields = run([os.path.join(build, "bench", "wheel_bench")],
                 env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).split()
    return float(fields[fields.index("wheel-median-us") + 1]), float(fields[fields.index("floor-median-us") + 1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=10)
    opts = parser.parse_args()

    rows = []

    def row(what, value, floor, unit, target, met):
        ratio = f"{value / floor:.2f}x" if floor else "-"
        rows.append((what, f"{value:.2f} {unit}", f"{floor:.2f} {unit}" if floor else "-", ratio, target,
                     "yes" if met else "NO"))

    r = render(opts.build)
    base = r[("BM_Render", 831, 15000)]
    for w, h in SIZES:
        value, floor = r[("BM_Render", w, h)], r[("BM_Floor_AllocateAndClear", w, h)]
        if (w, h) == (831, 15000):
            row(f"render {w}x{h}", value, floor, "ms", "<= 1.5x floor", value <= 1.5 * floor)
        else:
            row(f"render {w}x{h}", value, floor, "ms", "-", True)
    warm = render(opts.build, warm=True)
    row("render 831x15000, both on recycled heap memory", warm[("BM_Render", 831, 15000)],
        warm[("BM_Floor_AllocateAndClear", 831, 15000)], "ms", "-", True)
    tall = r[("BM_Render", 831, 150000)]
    rows.append(("render 150000 / 15000", f"{tall / base:.2f}x", "-", "-", "<= 11x", "yes" if tall <= 11 * base else "NO"))

    # The figure is what the process really grew by; the bitmap's own count of the bytes it asked for
    # stands beside it. One byte per pixel, with room for page rounding and the allocator's own slack.
    for (w, h), (surface_bytes, grown) in surface_memory(opts.build).items():
        per_pixel = grown / (w * h)
        rows.append((f"surface memory {w}x{h}: peak RSS growth", f"{grown / 1e6:.2f} MB",
                     f"{surface_bytes / 1e6:.2f} MB (bitmap's count)", f"{per_pixel:.3f} B/px", "<= 1.05 B/px",
                     "yes" if per_pixel <= 1.05 else "NO"))

    times, rss = startup(opts.build, opts.runs)
    row(f"start-up to first frame (median of {opts.runs})", times["program"], times["floor"], "ms",
        "<= 1.25x floor", times["program"] <= 1.25 * times["floor"])
    surface = 831 * 15000
    allowed = rss["floor"] * 1024 + 1.2 * surface
    rows.append(("start-up peak RSS", f"{rss['program'] / 1024:.1f} MiB", f"{rss['floor'] / 1024:.1f} MiB",
                 f"+{(rss['program'] - rss['floor']) / 1024:.1f} MiB", "<= floor + 1.2 x surface (+14.3 MiB)",
                 "yes" if rss["program"] * 1024 <= allowed else "NO"))

    w_us, w_floor = wheel(opts.build)
    row("wheel event to repainted frame (median of 1000)", w_us / 1000, w_floor / 1000, "ms", "< 1 ms", w_us < 1000)

    headers = ("measure", "value", "floor", "ratio", "target", "met")
    widths = [max(len(str(x[i])) for x in rows + [headers]) for i in range(len(headers))]
    for line in [headers] + rows:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)))


if __name__ == "__main__":
    main()
