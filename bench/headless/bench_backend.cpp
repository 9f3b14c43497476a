// The measuring backend (see bench_backend.h). The clocks are read at the two
// edges of the program's own work, so the backend's bookkeeping (and the copy of
// the screen) falls outside the figures.
#include "bench_backend.h"

#include <ctime>

#include "kit/backend.h"

std::vector<KeyCode> bench_keys;
size_t bench_next = 0;
int bench_capture = 0;
std::vector<BenchCost> bench_costs;
std::vector<BenchScreen> bench_screens;

static int64_t began_cpu, began_wall; // when the key being handled was handed over
static KeyCode current_key;           // that key (0 before the first)
static int beeps_now;                 // bells since it was handed over

// Read one clock in nanoseconds.
static int64_t clock_ns(clockid_t id) {
    timespec t;
    clock_gettime(id, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t bench_cpu_now() {
    return clock_ns(CLOCK_PROCESS_CPUTIME_ID);
}

int64_t bench_wall_now() {
    return clock_ns(CLOCK_MONOTONIC);
}

// Take a new script and forget what was measured.
void bench_reset(std::vector<KeyCode> keys, int capture) {
    bench_keys = std::move(keys);
    bench_next = 0;
    bench_capture = capture;
    bench_costs.clear();
    bench_screens.clear();
    bench_costs.reserve(bench_keys.size() + 2);
    if (capture) bench_screens.reserve(bench_keys.size() + 2);
    current_key = 0;
    beeps_now = 0;
    began_wall = bench_wall_now();
    began_cpu = bench_cpu_now();
}

// Close the cost of the key being handled and keep the screen it left.
static void close_key() {
    int64_t cpu = bench_cpu_now(), wall = bench_wall_now();
    bench_costs.push_back({current_key, cpu - began_cpu, wall - began_wall, beeps_now});
    if (bench_capture) {
        BenchScreen s;
        for (int r = 0; r < screen_rows; r++)
            for (int c = 0; c < screen_cols; c++) s.cells[r][c] = screen[r][c];
        s.cursor = hw_cursor;
        bench_screens.push_back(s);
    }
}

void bk_init() {}

int bk_has_colour() {
    return 1;
}

void bk_present() {}

KeyCode bk_key_get() {
    close_key();
    if (bench_next >= bench_keys.size()) throw BenchOutOfKeys{};
    current_key = bench_keys[bench_next++];
    beeps_now = 0;
    began_wall = bench_wall_now();
    began_cpu = bench_cpu_now();
    return current_key;
}

KeyCode bk_key_peek() {
    return 0;
}

int bk_key_waiting() {
    return 0;
}

void bk_beep() {
    beeps_now++;
}

void bk_exit(int status, const char *) {
    close_key();
    throw BenchExit{status};
}
