// The calculator's keys answered headless, one at a time, from the key to the
// screen model brought up to date: a digit, Enter, an operation, a stored and a
// computed register (i of a 360-period loan), the yield of 480 flows, a
// schedule built and left, a range of 360 periods amortized (B) and a storage
// register added to (S + 3). Each should take well under a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "calc/state.h"
#include "face/face.h"
#include "kit/headless.h"
#include "vornek/vornek.h"

namespace {

// The calculator's face on the headless backend, its state at start-up.
void bench_start() {
    hl_reset({});
    hl_colour = 1;
    wn_init();
    calc_defaults();
    face_defaults();
    entry_reset();
    vk_screen();
}

// A 30-year monthly loan of 200,000 at 0.5 % a month, its payment exact.
void bench_loan() {
    regs.n = 360;
    regs.i = 0.5;
    regs.pv = -200000;
    regs.pmt = 200000 * 0.005 / (1 - std::pow(1.005, -360));
}

// Press one key at the top level again and again.
void bench_key(benchmark::State &state, KeyCode key, void (*prepare)()) {
    bench_start();
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare) prepare();
        state.ResumeTiming();
        benchmark::DoNotOptimize(vk_key(key));
    }
}

void digit(benchmark::State &state) {
    bench_key(state, '7', [] {
        if (entry.typing && std::strlen(entry.text) > 10) entry_reset();
    });
}
BENCHMARK(digit);

void enter(benchmark::State &state) {
    bench_key(state, kc_enter, nullptr);
}
BENCHMARK(enter);

void plus(benchmark::State &state) {
    bench_key(state, '+', nullptr);
}
BENCHMARK(plus);

void store_n(benchmark::State &state) {
    bench_key(state, kc_f1, [] { entry.fin_chain = 0; });
}
BENCHMARK(store_n);

void compute_i(benchmark::State &state) {
    bench_key(state, kc_f2, [] {
        bench_loan();
        entry.fin_chain = 1;
    });
}
BENCHMARK(compute_i);

void yield_480_flows(benchmark::State &state) {
    bench_key(state, kc_shift_f2, [] {
        cash_flows.cf[0] = -100000;
        for (int k = 1; k <= table_last; k++) cash_flows.cf[k] = 400;
        cash_flows.cf_last = table_last;
    });
}
BENCHMARK(yield_480_flows);

// B over every period of the loan, the stack set to periods 1 and 360 each time.
void range_360(benchmark::State &state) {
    bench_key(state, 'B', [] {
        bench_loan();
        calc_stack.level[1] = 1;
        calc_stack.level[0] = 360;
    });
}
BENCHMARK(range_360);

// S + 3: register arithmetic, the two keys before the digit pressed first.
void store_add(benchmark::State &state) {
    bench_key(state, '3', [] {
        vk_key('S');
        vk_key('+');
    });
}
BENCHMARK(store_add);

void schedule_360(benchmark::State &state) {
    bench_key(state, kc_alt_f4, [] {
        bench_loan();
        hl_reset({kc_home, kc_esc});
    });
}
BENCHMARK(schedule_360);

} // namespace

BENCHMARK_MAIN();
