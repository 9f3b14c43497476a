#!/usr/bin/env python3
"""Many solves in one process: 'vornek solve -' on 1,000 loan lines beside one
node process computing the same 1,000 payments with formulajs, and beside 1,000
'vornek solve' processes, each timed as a whole process (hyperfine when it is
installed, else a timer here). Then, for larger counts (100,000 and 1,000,000
lines by default), the same lines through a pipe into 'vornek solve -' and into
one node process that reads and parses them and computes formulajs's PMT, the
two run alternately and their medians compared. formulajs is installed from npm
into a folder of the work directory, never into the tree. The answers of the two
are compared before anything is timed.

  batch_vs_formulajs.py --program build-perf/vornek --work build-perf [--runs 20]
      [--piped 100000 1000000] [--piped-runs 7] [--baseline OTHER-VORNEK]

--baseline adds another vornek (an earlier build, say) to the piped runs, in the
same alternation, so that a change is measured before and after beside node.
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

# The loans: n in months, i in percent a month, pv borrowed; one solve a line.
def loans(count, seed=27):
    rng = random.Random(seed)
    rows = []
    for _ in range(count):
        n = rng.choice([12, 24, 36, 60, 120, 180, 240, 360])
        i = round(rng.uniform(0.1, 1.5), 4)
        pv = round(rng.uniform(1000, 500000), 2)
        rows.append((n, i, pv))
    return rows

NODE_SCRIPT = """
const fs = require('fs');
const { PMT } = require('@formulajs/formulajs');
const rows = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const out = [];
for (const [n, i, pv] of rows) out.push(String(PMT(i / 100, n, -pv, 0, 0)));
process.stdout.write(out.join('\\n') + '\\n');
"""

# The same payments from the solve lines themselves, read from standard input.
NODE_PIPE_SCRIPT = """
const { PMT } = require('@formulajs/formulajs');
const text = require('fs').readFileSync(0, 'utf8');
const out = [];
for (const line of text.split('\\n')) {
  if (!line) continue;
  const f = {};
  for (const word of line.split(' ').slice(1)) {
    const at = word.indexOf('=');
    f[word.slice(0, at)] = Number(word.slice(at + 1));
  }
  out.push(String(PMT(f.i / 100, f.n, f.pv, 0, 0)));
}
process.stdout.write(out.join('\\n') + '\\n');
"""

# Install formulajs into work/formulajs once; the folder it is in.
def install_formulajs(work):
    folder = os.path.join(work, "formulajs")
    if os.path.isdir(os.path.join(folder, "node_modules", "@formulajs", "formulajs")):
        return folder
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "package.json"), "w") as f:
        json.dump({"name": "vk-bench-formulajs", "private": True}, f)
    subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--loglevel=error",
                    "@formulajs/formulajs"], cwd=folder, check=True)
    return folder

# Mean, standard deviation and least of runs of a shell command, in seconds.
def timed(command, runs):
    if shutil.which("hyperfine"):
        report = os.path.join(os.environ.get("TMPDIR", "/tmp"), "vk-hyperfine.json")
        subprocess.run(["hyperfine", "--warmup", "2", "--runs", str(runs), "--export-json",
                        report, "--style", "none", command], check=True,
                       stdout=subprocess.DEVNULL)
        with open(report) as f:
            r = json.load(f)["results"][0]
        os.unlink(report)
        return r["mean"], r["stddev"] or 0.0, r["min"], "hyperfine"
    times = []
    for k in range(runs + 2):
        start = time.perf_counter()
        subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL)
        if k >= 2:
            times.append(time.perf_counter() - start)
    return (statistics.mean(times), statistics.stdev(times) if len(times) > 1 else 0.0,
            min(times), "a timer in Python")

def main():
    p = argparse.ArgumentParser()
    p.add_argument("--program", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--runs", type=int, default=20)
    p.add_argument("--lines", type=int, default=1000)
    p.add_argument("--piped", type=int, nargs="*", default=[100000, 1000000])
    p.add_argument("--piped-runs", type=int, default=7)
    p.add_argument("--baseline", help="another vornek to run beside in the piped runs")
    a = p.parse_args()
    program = os.path.abspath(a.program)
    work = os.path.abspath(a.work)
    rows = loans(a.lines)
    lines_file = os.path.join(work, "bench-batch-lines.txt")
    rows_file = os.path.join(work, "bench-batch-rows.json")
    with open(lines_file, "w") as f:
        for n, i, pv in rows:
            f.write(f"pmt n={n} i={i} pv=-{pv}\n")
    with open(rows_file, "w") as f:
        json.dump(rows, f)

    have_node = shutil.which("node") and shutil.which("npm")
    folder = None
    if have_node:
        try:
            folder = install_formulajs(work)
        except subprocess.CalledProcessError:
            print("formulajs could not be installed from npm: node is not measured")
    script = os.path.join(work, "bench-batch-formulajs.js")
    with open(script, "w") as f:
        f.write(NODE_SCRIPT)

    # The same answers first: a benchmark of wrong answers measures nothing.
    ours = subprocess.run([program, "solve", "-"], stdin=open(lines_file), check=True,
                          capture_output=True, text=True).stdout.split()
    assert len(ours) == len(rows), f"{len(ours)} answers for {len(rows)} lines"
    if folder:
        env = dict(os.environ, NODE_PATH=os.path.join(folder, "node_modules"))
        theirs = subprocess.run(["node", script, rows_file], check=True, capture_output=True,
                                text=True, env=env).stdout.split()
        worst = max(abs(float(x) - float(y)) / abs(float(y)) for x, y in zip(ours, theirs))
        print(f"{len(rows)} payments agree with formulajs's to a relative {worst:.1e}")

    quoted = lambda s: "'" + s.replace("'", "'\\''") + "'"
    commands = [(f"vornek solve - ({len(rows)} lines, one process)",
                 f"{quoted(program)} solve - < {quoted(lines_file)}", a.runs)]
    if folder:
        commands.append((f"node + formulajs PMT ({len(rows)}, one process)",
                         f"NODE_PATH={quoted(os.path.join(folder, 'node_modules'))} node "
                         f"{quoted(script)} {quoted(rows_file)}", a.runs))
    commands.append((f"vornek solve ({len(rows)} processes)",
                     f"while read -r w rest; do {quoted(program)} solve $w $rest; done < "
                     f"{quoted(lines_file)}", max(3, a.runs // 10)))
    print(f"{'':44} {'mean':>9} {'+/-':>8} {'least':>9}")
    for name, command, runs in commands:
        mean, dev, least, how = timed(command, runs)
        print(f"{name:44} {mean * 1000:7.1f}ms {dev * 1000:6.1f}ms {least * 1000:7.1f}ms"
              f"  ({runs} runs, {how})")
    if folder:
        baseline = os.path.abspath(a.baseline) if a.baseline else None
        piped(program, work, folder, a.piped, a.piped_runs, baseline)
    return 0

# Seconds one shell command takes, its output thrown away.
def once(command):
    start = time.perf_counter()
    subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start

# The larger counts through a pipe: vornek and node alternately, medians.
def piped(program, work, folder, counts, runs, baseline=None):
    quoted = lambda s: "'" + s.replace("'", "'\\''") + "'"
    script = os.path.join(work, "bench-batch-formulajs-pipe.js")
    with open(script, "w") as f:
        f.write(NODE_PIPE_SCRIPT)
    env = dict(os.environ, NODE_PATH=os.path.join(folder, "node_modules"))
    node = f"NODE_PATH={quoted(env['NODE_PATH'])} node {quoted(script)}"
    print()
    print(f"Through a pipe, alternating, {runs} runs each:")
    print(f"{'lines':>9} {'vornek median':>14} {'node median':>12} {'ratio':>6}"
          + (f" {'baseline median':>16} {'ratio':>6}" if baseline else ""))
    for count in counts:
        lines_file = os.path.join(work, f"bench-batch-lines-{count}.txt")
        with open(lines_file, "w") as f:
            for n, i, pv in loans(count, seed=count):
                f.write(f"pmt n={n} i={i} pv=-{pv}\n")
        ours = subprocess.run(f"cat {quoted(lines_file)} | {quoted(program)} solve -", shell=True,
                              check=True, capture_output=True, text=True).stdout.split()
        theirs = subprocess.run(f"cat {quoted(lines_file)} | {node}", shell=True, check=True,
                                capture_output=True, text=True).stdout.split()
        assert len(ours) == count and len(theirs) == count, "an answer is missing"
        worst = max(abs(float(x) - float(y)) / abs(float(y)) for x, y in zip(ours, theirs))
        if baseline:
            before = subprocess.run(f"cat {quoted(lines_file)} | {quoted(baseline)} solve -",
                                    shell=True, check=True, capture_output=True,
                                    text=True).stdout.split()
            assert before == ours, "the baseline's answers differ"
        ours_t, theirs_t, base_t = [], [], []
        for _ in range(runs):
            ours_t.append(once(f"cat {quoted(lines_file)} | {quoted(program)} solve -"))
            theirs_t.append(once(f"cat {quoted(lines_file)} | {node}"))
            if baseline:
                base_t.append(once(f"cat {quoted(lines_file)} | {quoted(baseline)} solve -"))
        a, b = statistics.median(ours_t), statistics.median(theirs_t)
        more = ""
        if baseline:
            c = statistics.median(base_t)
            more = f" {c * 1000:14.1f}ms {c / b:6.2f}"
        print(f"{count:9} {a * 1000:12.1f}ms {b * 1000:10.1f}ms {a / b:6.2f}{more}"
              f"  (answers agree to a relative {worst:.1e})")
        os.unlink(lines_file)

if __name__ == "__main__":
    sys.exit(main())
