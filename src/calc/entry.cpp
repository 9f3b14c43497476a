// Number entry and the operand stack of the calculator, and the financial keys.
// In RPN mode digits build a number in X, Enter lifts the stack, the four
// operations take Y and X; in 10 KEY mode the operation follows each number, as
// on an adding machine, and Enter gives the total. A register key stores X, or
// computes the register when it follows another register key. With the tape on,
// every number, operation and result is also printed. Nothing here draws: the
// caller shows the result.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/calc.h"
#include "calc/solver.h"

CalcEntry entry;
const char *entry_why[2];

static const char *const range_msg[2] = {"Result out of range", "nothing changed"};
static const char *const long_msg[2] = {"Number too long", "to be typed"};

// The registers' names on the tape, in the order of their keys.
static const char *const reg_names[8] = {"N", "I", "PV", "PMT", "FV", "RR", "SFR", "LBR"};

// X, the value the display line shows.
static double &x_level() {
    return calc_stack.level[0];
}

// Set the two lines an error box will show.
static EntryResult fail(const char *const *lines) {
    entry_why[0] = lines[0];
    entry_why[1] = lines[1];
    return entry_failed;
}

// End the number being typed; what was typed stays in X.
static void end_typing() {
    entry.typing = 0;
    entry.text[0] = 0;
}

// Forget the number being typed and let the next one replace X.
void entry_reset() {
    end_typing();
    entry.lift = 0;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    entry.operand = 0;
    entry.pending = 0;
    entry.acc = 0.0;
}

// Add a digit or the point to a typed number's text: at most one point and
// entry_max_digits digits.
TypedAdd typed_add(char *text, char ch) {
    int digits = 0;
    for (const char *p = text; *p; p++) digits += *p >= '0' && *p <= '9';
    if (ch == '.' && strchr(text, '.')) return typed_second_point;
    if (ch != '.' && digits >= entry_max_digits) return typed_too_long;
    size_t len = strlen(text);
    text[len] = ch;
    text[len + 1] = 0;
    return typed_added;
}

// Change the sign of a typed number's text.
void typed_sign(char *text) {
    size_t len = strlen(text);
    if (text[0] == '-') {
        memmove(text, text + 1, len);
    } else {
        memmove(text + 1, text, len + 1);
        text[0] = '-';
    }
}

// Put a new value in X, lifting the stack first when a new number is due.
static void push_value(double value) {
    if (entry.lift && settings.calc_mode) stack_lift();
    x_level() = value;
    entry.lift = 1;
    entry.operand = 1;
}

// Add a digit or the point to the number being typed, starting one if none is.
static EntryResult type_char(char ch) {
    if (!entry.typing) {
        if (entry.lift && settings.calc_mode) stack_lift();
        entry.typing = 1;
        entry.text[0] = 0;
    }
    TypedAdd added = typed_add(entry.text, ch);
    if (added == typed_second_point) return entry_refused;
    if (added == typed_too_long) return fail(long_msg);
    x_level() = strtod(entry.text, nullptr);
    entry.lift = 1;
    entry.operand = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    return entry_done;
}

// Take back the last typed character; with nothing left, X is 0 and replaced next.
static EntryResult backspace() {
    if (!entry.typing) return entry_refused;
    size_t len = strlen(entry.text);
    if (len) entry.text[len - 1] = 0;
    if (!entry.text[0] || !strcmp(entry.text, "-")) {
        end_typing();
        x_level() = 0.0;
        entry.lift = 0;
        return entry_done;
    }
    x_level() = strtod(entry.text, nullptr);
    return entry_done;
}

// Change the sign of the number being typed, or of X.
static void change_sign() {
    if (entry.typing) {
        typed_sign(entry.text);
        x_level() = strtod(entry.text, nullptr);
        if (!strcmp(entry.text, "-")) x_level() = -0.0;
        return;
    }
    x_level() = -x_level();
    entry.fin_chain = 0;
}

// Outcomes of combining two numbers.
enum Combined { combined_ok, combined_by_zero, combined_out_of_range };

// Combine a and b with an operation into *result.
static Combined combine(double a, double b, char op, double *result) {
    switch (op) {
    case '+':
        *result = a + b;
        break;
    case '-':
        *result = a - b;
        break;
    case '*':
        *result = a * b;
        break;
    default:
        if (b == 0.0) {
            *result = 0.0;
            return combined_by_zero;
        }
        *result = a / b;
        break;
    }
    return std::isfinite(*result) ? combined_ok : combined_out_of_range;
}

// The tape's mark of an operation.
static const char *op_mark(char op) {
    static char mark[2];
    mark[0] = op;
    mark[1] = 0;
    return mark;
}

// RPN: combine Y and X; the result goes to X and the stack drops.
static EntryResult operate(char op) {
    tape_line(x_level(), entry_decimals(), op_mark(op));
    end_typing();
    double result = 0.0;
    Combined c = combine(calc_stack.level[1], x_level(), op, &result);
    if (c == combined_out_of_range) return fail(range_msg);
    x_level() = result;
    stack_drop();
    entry.lift = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    tape_line(result, entry_decimals(), "***");
    return c == combined_by_zero ? fail(division_msg) : entry_done;
}

// 10 KEY: an operation ends the number and applies the one before it; pressed
// again with no number between, it replaces that one.
static EntryResult ten_key_operate(char op) {
    int fresh = entry.operand;
    if (fresh) tape_line(x_level(), entry_decimals(), op_mark(op));
    end_typing();
    entry.operand = 0;
    entry.lift = 0;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    if (!fresh && entry.pending) {
        entry.pending = op;
        return entry_done;
    }
    if (entry.pending) {
        double result = 0.0;
        Combined c = combine(entry.acc, x_level(), entry.pending, &result);
        if (c == combined_out_of_range) {
            entry.operand = fresh;
            return fail(range_msg);
        }
        x_level() = result;
        if (c == combined_by_zero) {
            entry.acc = 0.0;
            entry.pending = op;
            return fail(division_msg);
        }
    }
    entry.acc = x_level();
    entry.pending = op;
    return entry_done;
}

// 10 KEY: Enter applies the waiting operation and shows the total; with none
// waiting it repeats nothing.
static EntryResult ten_key_total() {
    int fresh = entry.operand;
    if (!entry.pending) {
        end_typing();
        entry.lift = 0;
        return entry_done;
    }
    if (fresh) tape_line(x_level(), entry_decimals(), "=");
    end_typing();
    double result = entry.acc;
    Combined c = fresh ? combine(entry.acc, x_level(), entry.pending, &result) : combined_ok;
    if (c == combined_out_of_range) return fail(range_msg);
    x_level() = result;
    entry.pending = 0;
    entry.acc = 0.0;
    entry.operand = 0;
    entry.lift = 0;
    entry.fin_chain = 0;
    tape_line(result, entry_decimals(), "***");
    return c == combined_by_zero ? fail(division_msg) : entry_done;
}

// The calculation mode changed: forget a waiting operation, keep X.
void entry_mode_changed() {
    end_typing();
    entry.pending = 0;
    entry.acc = 0.0;
    entry.operand = 0;
    entry.lift = 0;
}

// Act on a character key of the calculator.
EntryResult entry_key(KeyCode key) {
    if ((key >= '0' && key <= '9') || key == '.') return type_char(char(key));
    switch (key) {
    case kc_enter:
        if (!settings.calc_mode) return ten_key_total();
        tape_line(x_level(), entry_decimals(), "ENTER");
        end_typing();
        stack_lift();
        entry.lift = 0;
        entry.fin_chain = 0;
        return entry_done;
    case '+':
    case '-':
    case '*':
    case '/':
        return settings.calc_mode ? operate(char(key)) : ten_key_operate(char(key));
    case 's':
        change_sign();
        return entry_done;
    case 'x':
        end_typing();
        x_level() = 0.0;
        entry.lift = 0;
        entry.fin_chain = 0;
        entry.more_yields = 0;
        return entry_done;
    case 'c':
        end_typing();
        calc_stack = {};
        entry.lift = 0;
        entry.fin_chain = 0;
        entry.more_yields = 0;
        return entry_done;
    case 'f':
        end_typing();
        clear_fin_registers();
        x_level() = 0.0;
        entry.lift = 0;
        entry.fin_chain = 1;
        entry.more_yields = 0;
        return entry_done;
    case 8:
    case 127:
        return backspace();
    default:
        return entry_refused;
    }
}

// The register of a financial key.
double *entry_register(int reg) {
    double *const registers[8] = {&regs.n,  &regs.i,  &regs.pv,  &regs.pmt,
                                  &regs.fv, &regs.rr, &regs.sfr, &regs.lbr};
    return reg >= 0 && reg < 8 ? registers[reg] : nullptr;
}

// Store X in the register, or compute it right after another register key.
EntryResult entry_fin_key(int reg) {
    double *target = entry_register(reg);
    if (!target) return entry_refused;
    end_typing();
    int more = 0;
    if (reg <= reg_fv && entry.fin_chain) {
        double value = 0.0;
        const char *why[2] = {nullptr, nullptr};
        if (!solve_register_more(reg, &value, &more, why)) return fail(why);
        *target = value;
        push_value(value);
    } else {
        *target = x_level();
        entry.lift = 1;
        entry.operand = 1;
    }
    tape_line(*target, entry_decimals(), reg_names[reg]);
    entry.fin_chain = 1;
    entry.more_yields = more;
    return entry_done;
}

// Compute the yield of cf[0] to cf[cf_last] into i and X.
EntryResult entry_irr() {
    end_typing();
    double rate = 0.0;
    int more = 0;
    const char *why[2] = {nullptr, nullptr};
    if (!solve_irr(&rate, &more, why)) return fail(why);
    regs.i = rate;
    push_value(rate);
    tape_line(rate, entry_decimals(), "IRR");
    entry.fin_chain = 1;
    entry.more_yields = more;
    return entry_done;
}

// Decimals shown for X: the setting's, or more while more have been typed.
int entry_decimals() {
    int decimals = disp_decimals();
    const char *point = entry.typing ? strchr(entry.text, '.') : nullptr;
    if (point && int(strlen(point + 1)) > decimals) decimals = int(strlen(point + 1));
    return decimals;
}

// The display line's text for X.
void entry_display(char *out, size_t size) {
    snprintf(out, size, " %16.*f", entry_decimals(), x_level());
}
