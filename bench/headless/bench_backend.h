// A backend for measuring the whole program in this process: keys come from a
// script as a person would type them (one at a time, nothing ever waiting for
// key_peek), and every wait for a key closes the cost of the key before it: the
// CPU time from the moment that key was handed over until the program asked
// for the next one, and, when asked, the screen it left.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/kit.h"

// The screen and cursor when the program waits.
struct BenchScreen {
    Cell cells[screen_rows][screen_cols];
    HwCursor cursor;
};

// What one key cost. Entry 0 is the start: from the first line of the program
// to its first wait; entry k (k >= 1) the script's key k - 1.
struct BenchCost {
    KeyCode key;     // the key (0 for the start)
    int64_t cpu_ns;  // process CPU time spent on it
    int64_t wall_ns; // wall-clock time spent on it
    int beeps;       // bells it sounded
};

// Thrown where the program ends, with its status.
struct BenchExit {
    int status;
};

// Thrown by key_get when the script has no key left.
struct BenchOutOfKeys {};

extern std::vector<KeyCode> bench_keys;        // the script
extern size_t bench_next;                      // next script entry
extern int bench_capture;                      // 1: keep the screen at every wait
extern std::vector<BenchCost> bench_costs;     // one per key, and the start
extern std::vector<BenchScreen> bench_screens; // with bench_capture, one per cost

// Take a new script and forget what was measured; the start's clock begins here.
void bench_reset(std::vector<KeyCode> keys, int capture);

// Process CPU time and wall-clock time now, in nanoseconds.
int64_t bench_cpu_now();
int64_t bench_wall_now();
