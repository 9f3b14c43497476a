// Each yield tool over a full table of 480 flows: an investment, returns with
// an outlay every twelfth period, and a last flow; every tool should answer in
// well under a millisecond, its check against its equation included.
#include <benchmark/benchmark.h>

#include "calc/solver.h"
#include "calc/state.h"
#include "calc/yields.h"

namespace {

// The table: -50000, then 500 a period with -2000 every twelfth, 20000 at the end.
void bench_table(double *cf) {
    cf[0] = -50000;
    for (int k = 1; k < table_last; k++) cf[k] = k % 12 == 0 ? -2000 : 500;
    cf[table_last] = 20000;
}

// One tool on the table at i 0.5 %, rr 0.4 %, sfr 0.3 % and lbr 0.8 %.
void BM_YieldTool(benchmark::State &state) {
    static double cf[table_entries];
    bench_table(cf);
    int tool = int(state.range(0));
    YieldRates rates = {0.5, 0.4, 0.3, 0.8};
    state.SetLabel(yield_names[tool]);
    double answer = 0;
    const char *refusal[2];
    if (!yield_compute(tool, cf, table_last, rates, &answer, refusal)) {
        state.SkipWithError(refusal[1]);
        return;
    }
    for (auto _ : state) {
        double value = 0;
        const char *why[2];
        benchmark::DoNotOptimize(yield_compute(tool, cf, table_last, rates, &value, why));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_YieldTool)->DenseRange(0, yield_count - 1)->Unit(benchmark::kMicrosecond);

// Every rate of return of the table.
void BM_AllIrrs(benchmark::State &state) {
    static double cf[table_entries];
    bench_table(cf);
    for (auto _ : state) {
        double rates[solve_rates_max];
        const char *why[2];
        benchmark::DoNotOptimize(yield_all_irrs(cf, table_last, rates, solve_rates_max, why));
        benchmark::DoNotOptimize(rates[0]);
    }
}
BENCHMARK(BM_AllIrrs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
