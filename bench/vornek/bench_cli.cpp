// The command line's schedule as a whole process: "vornek schedule payment
// n=480 ..." started, its lines read from a pipe to the end, and waited for,
// beside the floor program that writes the same lines with snprintf alone,
// started and read the same way. Before timing, both outputs are checked to be
// the same bytes. The ratio of the two times is what the calculator state, the
// solver, the report frame and the program's start-up cost over bare formatting.
// The same for the CSV of 30,000 periods, beside one printf a row.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const char *const schedule_args[] = {VK_VORNEK_BIN, "schedule",   "payment", "n=480",
                                     "i=1",         "pv=-100000", nullptr};
const char *const floor_args[] = {VK_CLI_FLOOR_BIN, nullptr};
const char *const csv_args[] = {VK_VORNEK_BIN, "schedule", "payment",     "--csv",
                                "n=30000",     "i=0.01",   "pv=-1000000", nullptr};
const char *const csv_floor_args[] = {VK_CLI_FLOOR_BIN, "--csv", nullptr};

// Start a program with its output into a pipe, read it all and wait for the end;
// the output, or an empty text when the program failed. *cpu gets the seconds of
// processor time the program used, its own and the system's for it.
std::string bench_run(const char *const *args, double *cpu = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, args[0], &actions, nullptr, const_cast<char **>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[65536];
    ssize_t got;
    while (!failed && (got = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(got));
    close(fds[0]);
    int ws = 0;
    rusage usage = {};
    if (!failed) wait4(pid, &ws, 0, &usage);
    if (cpu)
        *cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return !failed && WIFEXITED(ws) && WEXITSTATUS(ws) == 0 ? out : "";
}

// Time one program; the schedule's lines are counted as the items, and the
// program's own processor time per run is a counter (steadier on a busy machine).
void bench_process(benchmark::State &state, const char *const *args, const char *const *ours,
                   const char *const *floor) {
    std::string expected = bench_run(ours);
    if (expected.empty() || bench_run(floor) != expected) {
        state.SkipWithError("the two programs do not write the same lines");
        return;
    }
    int64_t lines = 0;
    for (char ch : expected) lines += ch == '\n';
    double cpu = 0, total = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_run(args, &cpu).size());
        total += cpu;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * lines);
    state.counters["child_cpu_ms"] = 1000 * total / double(state.iterations());
}

// The command line's schedule of 480 periods.
void BM_CliSchedule(benchmark::State &state) {
    bench_process(state, schedule_args, schedule_args, floor_args);
}
BENCHMARK(BM_CliSchedule)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same lines from snprintf alone.
void BM_SnprintfProcess(benchmark::State &state) {
    bench_process(state, floor_args, schedule_args, floor_args);
}
BENCHMARK(BM_SnprintfProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The command line's CSV of 30,000 periods, streamed.
void BM_CliCsv(benchmark::State &state) {
    bench_process(state, csv_args, csv_args, csv_floor_args);
}
BENCHMARK(BM_CliCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same CSV rows, one printf each.
void BM_PrintfCsv(benchmark::State &state) {
    bench_process(state, csv_floor_args, csv_args, csv_floor_args);
}
BENCHMARK(BM_PrintfCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
