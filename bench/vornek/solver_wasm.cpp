// The slowest solves at the most periods in the web build's arithmetic, where
// long double is a 128-bit number done in software: n, pmt and i (where 0 %
// fits, and at 0.01 %) of loans of solve_periods_max periods, each timed once
// after a first run. Not part of the CMake build; from the tree's root:
//   em++ -O2 -std=c++20 -sSINGLE_FILE=1 -Isrc bench/vornek/solver_wasm.cpp \
//     src/calc/solver.cpp src/calc/balance.cpp src/calc/roots.cpp src/calc/state.cpp \
//     -o build-web/solver_wasm.js && node build-web/solver_wasm.js
#include <chrono>
#include <cmath>
#include <cstdio>

#include "calc/solver.h"

namespace {

// Milliseconds of one solve, the second of two.
double solver_wasm_time(const SolveInputs &in, int reg, int *ok) {
    solve_tvm(in, reg);
    auto start = std::chrono::steady_clock::now();
    *ok = solve_tvm(in, reg).ok;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main() {
    const double most = double(solve_periods_max), r = 1e-4;
    SolveInputs pmt = {most, 0.01, -1e6, 0, 0, 0, 0, nullptr, nullptr};
    SolveInputs n = {0, 0, -most, 1, 0, 0, 0, nullptr, nullptr};
    SolveInputs flat = {most, 0, -1e6, 1e6 / most, 0, 0, 0, nullptr, nullptr};
    SolveInputs rate = {most, 0,       -1e6,   1e6 * r / (1 - std::pow(1 + r, -most)), 0, 0,
                        0,    nullptr, nullptr};
    int ok[4];
    double t[4] = {solver_wasm_time(pmt, solve_pmt, &ok[0]), solver_wasm_time(n, solve_n, &ok[1]),
                   solver_wasm_time(flat, solve_i, &ok[2]),
                   solver_wasm_time(rate, solve_i, &ok[3])};
    printf("%lld periods: pmt %.1f ms, n %.1f ms, i at 0 %% %.1f ms, i at 0.01 %% %.1f ms\n",
           solve_periods_max, t[0], t[1], t[2], t[3]);
    return ok[0] && ok[1] && ok[2] && ok[3] ? 0 : 1;
}
