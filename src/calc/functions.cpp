// Percent change, percent of a total, ln and e^x (see functions.h). Each key
// checks its numbers first and changes the stack in one place after, so a
// refusal leaves X, Y, the last X and a waiting operation as they were.
#include "calc/functions.h"

#include <cmath>

#include "calc/state.h"

const char *const fn_by_zero_msg[2] = {"Division by zero", "nothing was changed"};
const char *const fn_range_msg[2] = {"Result out of range", "nothing was changed"};
const char *const fn_no_real_msg[2] = {"No real result", "nothing was changed"};

// Percent: the hundredfold of a fraction.
constexpr double fn_percent = 100.0;

// Fail a key with these two lines.
EntryResult fn_fail(const char *const *lines) {
    entry_why[0] = lines[0];
    entry_why[1] = lines[1];
    return entry_failed;
}

// Replace X by a result, keeping the X before as the last X.
void fn_put_x(double value, const char *mark) {
    double *level = calc_stack.level;
    tape_line(level[0], entry_decimals(), mark);
    entry.last_x = level[0];
    level[0] = value;
    entry.lift = 1;
    entry.operand = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    tape_line(value, entry_decimals(), "***");
}

// Y, or in 10 KEY the running result of the waiting operation.
int fn_first_number(double *value) {
    if (settings.calc_mode) {
        *value = calc_stack.level[1];
        return 1;
    }
    if (!entry.pending) return 0;
    *value = entry.acc;
    return 1;
}

// 10 KEY: a two-number key took the running result; its answer is a total.
static void fn_end_ten_key() {
    if (settings.calc_mode) return;
    entry.pending = 0;
    entry.acc = 0.0;
    entry.operand = 0;
    entry.lift = 0;
}

// D: 100 (X - Y) / Y; P: 100 X / Y. Y stays.
static EntryResult fn_percent_key(KeyCode key) {
    double y = 0.0;
    if (!fn_first_number(&y)) return entry_refused;
    double x = calc_stack.level[0];
    if (y == 0.0) return fn_fail(fn_by_zero_msg);
    double value = key == 'D' ? fn_percent * (x - y) / y : fn_percent * x / y;
    if (!std::isfinite(value)) return fn_fail(fn_range_msg);
    fn_put_x(value, key == 'D' ? "%CH" : "%T");
    fn_end_ten_key();
    return entry_done;
}

// L: ln X, for X above zero; E: e to the X, while it is finite.
static EntryResult fn_exp_log_key(KeyCode key) {
    double x = calc_stack.level[0];
    if (key == 'L') {
        if (!(x > 0.0)) return fn_fail(fn_no_real_msg);
        fn_put_x(std::log(x), "LN");
        return entry_done;
    }
    double value = std::exp(x);
    if (!std::isfinite(value)) return fn_fail(fn_range_msg);
    fn_put_x(value, "EXP");
    return entry_done;
}

// The key D, P, L or E.
EntryResult fn_key(KeyCode key) {
    entry_end_number();
    if (key == 'D' || key == 'P') return fn_percent_key(key);
    if (key == 'L' || key == 'E') return fn_exp_log_key(key);
    return entry_refused;
}
