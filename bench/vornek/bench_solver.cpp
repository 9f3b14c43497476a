// The solver's slowest answers: the rate of a 360-period loan, with level
// payments (closed form) and as a partial/skipped schedule (period by period),
// the rate of return of a full table of 480 flows with one sign change, with
// several and with two yields 0.001 % apart, and n of a loan whose answer is
// near the most periods, every candidate run period by period. Each but the
// last should take well under a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>

#include "calc/state.h"
#include "calc/solver.h"

namespace {

constexpr double loan_n = 360;
constexpr double loan_i = 0.5;
constexpr double loan_pv = -200000;

// A 30-year monthly loan whose payment fits loan_i exactly.
void bench_loan(short mode) {
    calc_defaults();
    settings.pmt_mode = mode;
    double r = loan_i / 100;
    regs.n = loan_n;
    regs.pv = loan_pv;
    regs.pmt = -loan_pv * r / (1 - std::pow(1 + r, -loan_n));
    regs.fv = 0;
}

// Compute i from the other four registers, again and again.
void bench_rate(benchmark::State &state) {
    for (auto _ : state) {
        SolveAnswer a = solve_tvm(solve_inputs(regs, settings, factors, cash_flows), solve_i);
        benchmark::DoNotOptimize(a);
    }
}

// Fill the whole cash-flow table: an investment, level returns, a last flow.
void bench_flows(double first, double level, double last) {
    calc_defaults();
    cash_flows.cf[0] = first;
    for (int k = 1; k < table_last; k++) cash_flows.cf[k] = level;
    cash_flows.cf[table_last] = last;
    cash_flows.cf_last = table_last;
}

// Compute the rate of return of the table, again and again.
void bench_irr(benchmark::State &state) {
    for (auto _ : state) {
        SolveAnswer a = solve_irr(cash_flows.cf, cash_flows.cf_last);
        benchmark::DoNotOptimize(a);
    }
}

// i from n, pv, pmt and fv of the level-payment loan.
void BM_RateOfEvenLoan(benchmark::State &state) {
    bench_loan(0);
    bench_rate(state);
}
BENCHMARK(BM_RateOfEvenLoan)->Unit(benchmark::kMicrosecond);

// i of the same loan as a partial/skipped schedule, every factor 1 but none at time 0.
void BM_RateOfFactorLoan(benchmark::State &state) {
    bench_loan(1);
    factors.fac[0] = 0;
    bench_rate(state);
}
BENCHMARK(BM_RateOfFactorLoan)->Unit(benchmark::kMicrosecond);

// The rate of return of 480 flows: an investment and level returns (one yield).
void BM_IrrOf480Flows(benchmark::State &state) {
    bench_flows(-250000, 1000, 1000);
    bench_irr(state);
}
BENCHMARK(BM_IrrOf480Flows)->Unit(benchmark::kMicrosecond);

// The rate of return of 480 flows that change sign twice (two yields).
void BM_IrrOf480FlowsTwoYields(benchmark::State &state) {
    bench_flows(-250000, 1200, -150000);
    bench_irr(state);
}
BENCHMARK(BM_IrrOf480FlowsTwoYields)->Unit(benchmark::kMicrosecond);

// 480 flows whose two yields lie 0.001 % apart: (1 - 1.1 v)(1 - 1.10001 v) and
// zeros beyond, the search's valleys at work.
void BM_IrrOf480FlowsCloseYields(benchmark::State &state) {
    bench_flows(0, 0, 0);
    cash_flows.cf[0] = 1;
    cash_flows.cf[1] = -2.20001;
    cash_flows.cf[2] = 1.210011;
    bench_irr(state);
}
BENCHMARK(BM_IrrOf480FlowsCloseYields)->Unit(benchmark::kMicrosecond);

// n of a loan paid off in 999 999 payments at no interest: the proof runs the
// schedules around the answer period by period.
void BM_PeriodsOfLongestLoan(benchmark::State &state) {
    calc_defaults();
    regs.i = 0;
    regs.pv = -999999;
    regs.pmt = 1;
    for (auto _ : state) {
        SolveAnswer a = solve_tvm(solve_inputs(regs, settings, factors, cash_flows), solve_n);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_PeriodsOfLongestLoan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
