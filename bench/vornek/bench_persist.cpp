// The cost of the calculator's memory per key: the state written as text and
// compared with the last text (every key pays this), the text read back (every
// start), and the whole atomic write with its two flushes to the disk (every key
// that changes the state), for a state of a few registers and for the largest
// one, every table entry and memo line in use. The file is written under
// VORNEK_BENCH_DIR, else the current directory, so that the disk measured is a
// real one and not a memory file system.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "calc/state.h"
#include "vornek/persist.h"
#include "vornek/vornek.h"

namespace {

// A loan in the registers; the tables and the memo at their defaults.
void bench_small_state() {
    calc_defaults();
    regs.n = 360;
    regs.i = 0.5;
    regs.pv = -200000;
    regs.pmt = 1199.1010503;
    calc_stack.level[0] = regs.pmt;
}

// Every table entry in use, every memo line full, every heading set.
void bench_large_state() {
    bench_small_state();
    for (int k = 0; k < table_entries; k++) {
        cash_flows.cf[k] = 1000.0 / (k + 3);
        factors.fac[k] = 0.5 + k / 1000.0;
    }
    cash_flows.cf_last = table_last;
    for (int row = 0; row < memo_rows; row++)
        for (int col = 0; col < memo_cols; col++)
            memo.line[row][col] = char('!' + (row + col) % 90);
    for (int k = 0; k < 3; k++) strcpy(print_info.prnt_str[k], "A heading \"quoted\" 24ch");
}

void bench_state(const benchmark::State &state) {
    state.range(0) ? bench_large_state() : bench_small_state();
}

// The text of the state and its comparison with the last one written.
void bench_format_compare(benchmark::State &state) {
    bench_state(state);
    std::string last = persist_format();
    for (auto _ : state) {
        std::string text = persist_format();
        benchmark::DoNotOptimize(text == last);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(last.size()));
}
BENCHMARK(bench_format_compare)->Arg(0)->Arg(1);

// The text read back into the state.
void bench_parse(benchmark::State &state) {
    bench_state(state);
    std::string text = persist_format();
    for (auto _ : state) benchmark::DoNotOptimize(persist_parse(text).ok);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(bench_parse)->Arg(0)->Arg(1);

// The atomic write: temporary file, write, flush, rename, flush of the directory.
void bench_write(benchmark::State &state) {
    bench_state(state);
    std::string text = persist_format();
    const char *base = getenv("VORNEK_BENCH_DIR");
    std::string dir =
        std::string(base && *base ? base : ".") + "/bench-persist-" + std::to_string(getpid());
    std::string path = dir + "/state";
    for (auto _ : state) {
        if (persist_write(path, text) != 0) {
            state.SkipWithError("the state could not be written");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(bench_write)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
