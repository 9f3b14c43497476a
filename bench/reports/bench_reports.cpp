// The longest screen schedule a report buffer holds (n = 32747, 32764 lines),
// built, handed to the view and released, beside the floor of formatting as many
// schedule rows with snprintf alone. Both report lines per second; the ratio of
// their times is the report frame's cost over bare formatting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "face/face.h"
#include "calc/state.h"
#include "kit/headless.h"
#include "reports/reports.h"
#include "tutorial/driver.h"

namespace {

constexpr double longest_n = 32747;      // 32747 + 20 = 32767 lines of capacity
constexpr int report_lines = 32747 + 17; // header 13, loan row, periods, rule, totals, rule

// Start the kit headless with the windows and the state as start-up leaves them, and a
// loan of longest_n payments.
void bench_setup() {
    hl_reset({});
    show_markers = 1;
    wn_init();
    face_defaults();
    calc_defaults();
    tut_headings();
    open_display_line();
    if (!printer_stream) printer_stream = fopen("/dev/null", "w");
    trace_level = 0;
    regs.n = longest_n;
    regs.i = 0.01;
    regs.pv = -1000000;
    double r = regs.i / 100;
    regs.pmt = -regs.pv * r / (1 - std::pow(1 + r, -longest_n));
}

// The whole screen report: built line by line into the buffer, viewed, left with ESC.
void BM_ScreenSchedule(benchmark::State &state) {
    bench_setup();
    for (auto _ : state) {
        hl_reset({hl_snap, kc_esc});
        amort_payment(dest_screen, end_as_computed);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * report_lines);
}
BENCHMARK(BM_ScreenSchedule)->Unit(benchmark::kMillisecond);

// The floor: as many rows of the same figures formatted with snprintf and nothing else.
void BM_SnprintfFloor(benchmark::State &state) {
    bench_setup();
    struct Row {
        double p, i, r, b;
    };
    std::vector<Row> rows(report_lines);
    double b = regs.pv, rate = regs.i / 100;
    for (Row &row : rows) {
        double interest = std::round(-b * rate * 100) / 100;
        double p = std::round(regs.pmt * 100) / 100;
        b += p - interest;
        row = {p, interest, p - interest, b};
    }
    char line[255];
    for (auto _ : state) {
        for (int k = 0; k < report_lines; k++) {
            const Row &row = rows[size_t(k)];
            snprintf(line, sizeof line, "%3d  %12.2f  %12.2f  %12.2f  %12.2f", k, row.p, row.i,
                     row.r, row.b);
            benchmark::DoNotOptimize(line);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * report_lines);
}
BENCHMARK(BM_SnprintfFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
