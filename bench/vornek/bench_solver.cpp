// The solver's slowest answers: the rate of a 360-period loan, with level
// payments (closed form) and as a partial/skipped schedule (period by period),
// the rate of return of a full table of 480 flows with one sign change, with
// several and with two yields 0.001 % apart, each well under a millisecond;
// then the slowest solves the most periods allow: n, pv, pmt, fv and i of loans
// of the most periods, each under 50 ms.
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
        if (!a.ok) state.SkipWithError("refused");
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

// n of a loan paid off in the most periods at no interest, with no advance
// payment and with five: the schedule is run period by period to its end.
void BM_PeriodsOfLongestLoan(benchmark::State &state) {
    calc_defaults();
    settings.adv_pmts = double(state.range(0));
    regs.i = 0;
    regs.pv = -double(solve_periods_max);
    regs.pmt = 1;
    for (auto _ : state) {
        SolveAnswer a = solve_tvm(solve_inputs(regs, settings, factors, cash_flows), solve_n);
        if (!a.ok || a.value != double(solve_periods_max)) state.SkipWithError("wrong n");
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_PeriodsOfLongestLoan)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// n of a loan at 0.01 % a period whose answer is near the most periods.
void BM_PeriodsNearTheMostAtInterest(benchmark::State &state) {
    calc_defaults();
    regs.i = 0.01;
    regs.pv = -100000;
    regs.pmt = 10.001; // pays off at log(10.001 / 0.001) / log(1.0001) = 92,108
    for (auto _ : state) {
        SolveAnswer a = solve_tvm(solve_inputs(regs, settings, factors, cash_flows), solve_n);
        if (!a.ok) state.SkipWithError("refused");
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_PeriodsNearTheMostAtInterest)->Unit(benchmark::kMillisecond);

// pv, pmt and fv of a loan of the most periods at 0.01 % a period, and at
// -0.01 %: the schedule's runs in long double (the rest, the unit, the answer and
// the answer's next double) side by side in one pass, or two where the answer
// enters the first period's balance (pmt, and pv below zero).
void BM_AmountAtTheMostPeriods(benchmark::State &state) {
    calc_defaults();
    int reg = int(state.range(0));
    regs.n = double(solve_periods_max);
    regs.i = state.range(1) ? -0.01 : 0.01;
    regs.pv = -1e6;
    regs.pmt = state.range(1) ? 5.0 : 101.00463;
    regs.fv = 0;
    for (auto _ : state) {
        SolveAnswer a = solve_tvm(solve_inputs(regs, settings, factors, cash_flows), reg);
        if (!a.ok) state.SkipWithError("refused");
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AmountAtTheMostPeriods)
    ->Args({solve_pv, 0})
    ->Args({solve_pmt, 0})
    ->Args({solve_fv, 0})
    ->Args({solve_pv, 1})
    ->Args({solve_pmt, 1})
    ->Args({solve_fv, 1})
    ->Unit(benchmark::kMillisecond);

// i of a loan of the most periods whose payment fits 0 % (the balance is tried
// at other rates for every rate fitting) or 0.01 % a period.
void BM_RateAtTheMostPeriods(benchmark::State &state) {
    calc_defaults();
    regs.n = double(solve_periods_max);
    regs.pv = -1e6;
    double r = state.range(0) * 1e-4;
    regs.pmt = r == 0 ? 1e6 / regs.n : 1e6 * r / (1 - std::pow(1 + r, -regs.n));
    bench_rate(state);
}
BENCHMARK(BM_RateAtTheMostPeriods)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
