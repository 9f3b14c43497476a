// The cost of the calculator's memory: the state written as text and compared
// with the last text (once the screen shows a key and no other waits), the text
// read back (every start), and the whole atomic write with its two flushes to
// the disk (when that state changed), for a state of a few registers and for the
// largest one, every table entry and memo line in use; and the same write with
// fdatasync in place of fsync for the file, to see whether it would save time. The file is written
// under VORNEK_BENCH_DIR, else the current directory, so that the disk measured is a real one and
// not a memory file system.
#include <benchmark/benchmark.h>

#include <fcntl.h>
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

// What a key whose state is unchanged costs now: the kept fields' bytes and
// their comparison with the last ones, before any text is made.
void bench_raw_compare(benchmark::State &state) {
    bench_state(state);
    std::string last = persist_raw_kept();
    for (auto _ : state) {
        std::string raw = persist_raw_kept();
        benchmark::DoNotOptimize(raw == last);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(last.size()));
}
BENCHMARK(bench_raw_compare)->Arg(0)->Arg(1);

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

// The write the calculator makes after a key: at the place resolved at start,
// through the directory kept open, with no walk of the path.
void bench_write_kept(benchmark::State &state) {
    const char *base = getenv("VORNEK_BENCH_DIR");
    std::string dir =
        std::string(base && *base ? base : ".") + "/bench-kept-" + std::to_string(getpid());
    std::string path = dir + "/state";
    setenv("VORNEK_STATE", path.c_str(), 1);
    persist_load();
    bench_state(state);
    std::string text = persist_format();
    for (auto _ : state) {
        if (persist_write_kept(text) != 0) {
            state.SkipWithError("the state could not be written");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(bench_write_kept)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The write as persist_write makes it, the file flushed with fsync (0) or
// fdatasync (1); the directory with fsync either way.
int bench_write_flushed(const std::string &dir, const std::string &text, int data_only) {
    std::string temp = dir + "/state.tmp.bench", path = dir + "/state";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    int ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    ok = ok && (data_only ? fdatasync(fd) : fsync(fd)) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return ok ? 0 : -1;
}

// fsync against fdatasync for the file: range(0) the state, range(1) the call.
void bench_write_sync(benchmark::State &state) {
    bench_state(state);
    std::string text = persist_format();
    const char *base = getenv("VORNEK_BENCH_DIR");
    std::string dir =
        std::string(base && *base ? base : ".") + "/bench-sync-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        if (bench_write_flushed(dir, text, int(state.range(1))) != 0) {
            state.SkipWithError("the state could not be written");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    state.SetLabel(state.range(1) ? "fdatasync" : "fsync");
}
BENCHMARK(bench_write_sync)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
