#!/usr/bin/env python3
"""The statistics of 1,000,000 pairs: 'vornek stats' reading them from standard
input, beside one Python process reading the same lines and computing the same
results with its statistics module (mean, stdev, correlation, linear_regression
and fmean with weights). Both are timed as whole processes, alternating, in one
run; the answers are compared before anything is timed. The data lie far from
zero (1e6 plus a spread of a few units), where plain sums of squares lose digits.

  stats_vs_python.py --program build-perf/vornek --work build-perf [--runs 10] [--lines 1000000]
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import time

PYTHON_SCRIPT = r"""
import statistics, sys
xs, ys = [], []
for line in sys.stdin:
    a, b = line.split(',')
    xs.append(float(a))
    ys.append(float(b))
slope, intercept = statistics.linear_regression(xs, ys)
print(f"n={len(xs)}")
print(f"mean_x={statistics.fmean(xs)!r}")
print(f"s_x={statistics.stdev(xs)!r}")
print(f"mean_y={statistics.fmean(ys)!r}")
print(f"s_y={statistics.stdev(ys)!r}")
print(f"r={statistics.correlation(xs, ys)!r}")
print(f"slope={slope!r}")
print(f"intercept={intercept!r}")
print(f"weighted_mean={statistics.fmean(xs, ys)!r}")
"""


# The pairs: x near 1e6, y a line in x with noise, as text one pair a line.
def data(count, seed=33):
    rng = random.Random(seed)
    rows = []
    for _ in range(count):
        x = 1e6 + rng.uniform(0, 5)
        y = 3 * (x - 1e6) + 2 + rng.gauss(0, 1)
        rows.append(f"{x!r},{y!r}\n")
    return "".join(rows)


# The name=value lines of an output.
def results(text):
    return {k: float(v) for k, v in (line.split("=", 1) for line in text.split())}


# One whole process on the data file; its wall time in seconds and its output.
def run(command, path):
    with open(path, "rb") as f:
        start = time.perf_counter()
        done = subprocess.run(command, stdin=f, stdout=subprocess.PIPE, check=True)
        return time.perf_counter() - start, done.stdout.decode()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--lines", type=int, default=1000000)
    args = ap.parse_args()
    path = os.path.join(args.work, "stats-pairs.txt")
    with open(path, "w") as f:
        f.write(data(args.lines))
    ours = [args.program, "stats"]
    theirs = [sys.executable, "-c", PYTHON_SCRIPT]

    # The answers first: every result within a relative 1e-9 of Python's.
    _, a = run(ours, path)
    _, b = run(theirs, path)
    mine, peer = results(a), results(b)
    for name, want in peer.items():
        got = mine.get(name)
        if got is None or abs(got - want) > 1e-9 * max(abs(want), 1e-300):
            sys.exit(f"{name}: vornek {got} against Python {want}")

    times = {"vornek": [], "python": []}
    for _ in range(args.runs):
        times["vornek"].append(run(ours, path)[0])
        times["python"].append(run(theirs, path)[0])
    med = {k: statistics.median(v) for k, v in times.items()}
    print(f"{args.lines} pairs, {args.runs} runs each, alternating; medians of whole processes:")
    print(f"  vornek stats     {med['vornek'] * 1000:9.1f} ms (least {min(times['vornek']) * 1000:.1f})")
    print(f"  python3 statistics {med['python'] * 1000:7.1f} ms (least {min(times['python']) * 1000:.1f})")
    print(f"  ratio {med['python'] / med['vornek']:.1f} times; the answers agree to a relative 1e-9")
    os.remove(path)


if __name__ == "__main__":
    main()
