// The dates, bond, depreciation, statistics and conversion tools, each on a
// case of everyday size with its check against its own equation: every one
// should answer in well under 10 microseconds.
#include <benchmark/benchmark.h>

#include "calc/bonds.h"
#include "calc/dates.h"
#include "calc/deprec.h"
#include "calc/interest.h"
#include "calc/stats.h"

namespace {

// A 30-year bond paying twice a year, settled between coupons.
BondInputs bench_bond() {
    // Counting back half-years from 30 June 2057 puts coupons at the ends of June and December, so
    // 15 March falls inside a coupon period.
    return {{2027, 3, 15}, {2057, 6, 30}, 5.75, 6.5, 94.5, 100, 2, date_actual};
}

// Times one day count per pass under the basis given as the benchmark's argument; the dates are
// set once, outside the timed loop.
void BM_DateDays(benchmark::State &state) {
    Date a = {2027, 3, 15}, b = {2061, 11, 30};
    for (auto _ : state) {
        long days = 0;
        const char *why = nullptr;
        // Both the returned status and the output go through DoNotOptimize, so the compiler can't
        // drop the call or the store of its answer.
        benchmark::DoNotOptimize(date_days(a, b, int(state.range(0)), &days, &why));
        benchmark::DoNotOptimize(days);
    }
    // The label reads zero as actual days, so it depends on date_actual being 0 and date_30_360
    // not.
    state.SetLabel(state.range(0) ? "30/360" : "actual");
}
BENCHMARK(BM_DateDays)->Arg(date_actual)->Arg(date_30_360);

void BM_DatePlusDays(benchmark::State &state) {
    Date a = {2027, 3, 15};
    for (auto _ : state) {
        Date out{};
        const char *why = nullptr;
        // On the calendar 120 days after 15 March 2027 is 13 July, so the sum crosses four month
        // ends.
        benchmark::DoNotOptimize(date_add(a, 120, &out, &why));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DatePlusDays);

void BM_DateParse(benchmark::State &state) {
    for (auto _ : state) {
        Date out{};
        const char *why = nullptr;
        benchmark::DoNotOptimize(date_parse("2027-03-15", &out, &why));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DateParse);

void BM_BondPrice(benchmark::State &state) {
    BondInputs in = bench_bond();
    for (auto _ : state) {
        double price = 0;
        const char *why = nullptr;
        benchmark::DoNotOptimize(bond_price(in, &price, &why));
        benchmark::DoNotOptimize(price);
    }
}
BENCHMARK(BM_BondPrice);

void BM_BondYield(benchmark::State &state) {
    BondInputs in = bench_bond();
    for (auto _ : state) {
        double yield = 0;
        const char *why = nullptr;
        benchmark::DoNotOptimize(bond_yield(in, &yield, &why));
        benchmark::DoNotOptimize(yield);
    }
}
BENCHMARK(BM_BondYield);

void BM_BondAccrued(benchmark::State &state) {
    BondInputs in = bench_bond();
    for (auto _ : state) {
        double accrued = 0;
        const char *why = nullptr;
        benchmark::DoNotOptimize(bond_accrued(in, &accrued, &why));
        benchmark::DoNotOptimize(accrued);
    }
}
BENCHMARK(BM_BondAccrued);

// The last year of a 40-year life: the declining balance walks every year.
void BM_Depreciation(benchmark::State &state) {
    DepInputs in = {250000, 10000, 40, 40, 200};
    int method = int(state.range(0));
    // Indexed by method number, so the order must follow the method constants; a method added
    // without a name would leave a null pointer for SetLabel.
    static const char *const names[dep_count] = {"SL", "SOYD", "DB"};
    state.SetLabel(names[method]);
    for (auto _ : state) {
        DepAnswer a{};
        const char *why = nullptr;
        benchmark::DoNotOptimize(dep_compute(method, in, &a, &why));
        benchmark::DoNotOptimize(a);
    }
}
// DenseRange includes both ends, hence dep_count - 1.
BENCHMARK(BM_Depreciation)->DenseRange(0, dep_count - 1);

void BM_Interest(benchmark::State &state) {
    double periods = double(state.range(0));
    state.SetLabel(periods == interest_continuous ? "continuous" : "monthly");
    for (auto _ : state) {
        double e = 0, j = 0;
        const char *why = nullptr;
        benchmark::DoNotOptimize(interest_effective(6.25, periods, &e, &why));
        // Takes the rate just computed, so the pair is a round trip: by the usual formulas 6.25 %
        // monthly gives about 6.432 % effective, and j comes back near 6.25.
        benchmark::DoNotOptimize(interest_nominal(e, periods, &j, &why));
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_Interest)->Arg(12)->Arg(0);

// One pair added, then every result of the sums.
void BM_Stats(benchmark::State &state) {
    StatSums s{};
    const char *why = nullptr;
    // The x values span only 24.75 around 1e9, where a square is near 1e18, beyond the 2^53 up to
    // which a double holds every whole number; the quarter steps themselves are exact.
    for (int k = 0; k < 100; k++) stat_add(s, 1e9 + k * 0.25, 3 * k + 1, &why);
    double x = 1e9;
    for (auto _ : state) {
        // The sums live outside the loop and are not reset, so each pass works on the pairs of the
        // passes before it too.
        benchmark::DoNotOptimize(stat_add(s, x, 7, &why));
        for (int what = 0; what < stat_results; what++) {
            double value = 0;
            benchmark::DoNotOptimize(stat_result(s, what, 5, &value, &why));
            benchmark::DoNotOptimize(value);
        }
        // Moves the next pair along x, so the added pairs don't all share one x; half steps are
        // exact at this size.
        x += 0.5;
    }
}
BENCHMARK(BM_Stats);

} // namespace

BENCHMARK_MAIN();
