#!/usr/bin/env bash
# Build build-perf (Release, benchmarks on) and measure vktutor's speed and
# footprint: the whole tutorial through the headless backend (CPU per run and
# per key), bytes per key of a lesson in a real pseudo-terminal beside the least
# the changes need, start-up time and peak memory beside dialog, and the
# calculator's keys (latency and keys per second) beside orpie, and its solves of
# many lines in one process beside node with formulajs.
#   scripts/bench.sh [runs]      runs: headless runs and start-up runs (default 50 / 20)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-perf"
runs=${1:-50}
start_runs=$(( runs < 20 ? runs : 20 ))

# What the measurements need besides the build: dialog and orpie to compare with,
# GNU time for the peak memory, pyte (Debian's python3) to check what the
# terminal shows.
bash scripts/setup.sh --test
missing=()
command -v dialog >/dev/null 2>&1 || missing+=(dialog)
[ -x /usr/bin/orpie ] || command -v orpie >/dev/null 2>&1 || missing+=(orpie)
[ -x /usr/bin/time ] || missing+=(time)
dpkg -s python3-pyte >/dev/null 2>&1 || missing+=(python3-pyte)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3

# Release, without the tests (only the program and the measuring tools are built).
cmake -S . -B "$build" -G Ninja -DVK_BENCH=ON -DVK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target vktutor vornek vk_bench_tutorial bench_reports bench_solver bench_keys bench_cli bench_persist
tool="$build/bench/headless/vk_bench_tutorial"
program="$build/vktutor"

echo
echo "== Machine"
echo "nproc $(nproc); $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'); $(uname -sr)"
echo "dialog $(dialog --version 2>&1 | head -n 1)"

echo
echo "== The longest screen schedule beside bare formatting"
"$build/bench/bench_reports"

echo
echo "== The calculator's solver, and its keys answered headless"
"$build/bench/bench_solver"
"$build/bench/bench_keys"

echo
echo "== The calculator's command-line schedule as a process beside bare formatting"
"$build/bench/bench_cli" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true

echo
echo "== Many solves in one process (vornek solve -) beside node with formulajs (from npm)"
"$python" bench/vornek/batch_vs_formulajs.py --program "$build/vornek" --work "$build"

echo
echo "== The dates, bond, depreciation, statistics and conversion tools; vornek stats beside Python"
"$build/bench/bench_tools"
"$python" bench/vornek/stats_vs_python.py --program "$build/vornek" --work "$build"

echo
echo "== The calculator's memory: the state's text per key, its atomic write"
VORNEK_BENCH_DIR="$build" "$build/bench/bench_persist"

echo
echo "== Whole tutorial, headless"
"$tool" --runs "$runs"

echo
echo "== Bytes per key, lesson 3 in a pty"
screens="$build/bench-screens"
mkdir -p "$screens"
"$tool" --screens "$screens/lesson3.txt" --lesson 3
"$python" bench/pty/bytes_per_key.py --program "$program" --screens "$screens/lesson3.txt" \
  --repo "$root"
echo
echo "The other lessons, totals only:"
for lesson in 1 2 4 5; do
  "$tool" --screens "$screens/lesson$lesson.txt" --lesson "$lesson"
  "$python" bench/pty/bytes_per_key.py --program "$program" \
    --screens "$screens/lesson$lesson.txt" --repo "$root" --summary "lesson $lesson"
done

echo
echo "== Start-up and memory, beside dialog"
"$python" bench/pty/startup.py --program "$program" --repo "$root" --runs "$start_runs"

echo
echo "== The calculator's keys in a pty beside orpie: key to screen, keys per second"
# The states on the build's disk, not on a memory file system.
"$python" bench/pty/keys_vs_orpie.py --program "$build/vornek" --repo "$root" --dir "$build"
