// Number entry and the operand stack of the calculator, and the financial keys.
// In RPN mode digits build a number in X, Enter lifts the stack, the four
// operations take Y and X; in 10 KEY mode the operation follows each number, as
// on an adding machine, and Enter gives the total. A register key stores X, or
// computes the register when it follows another register key. With the tape on,
// every number, operation and result is also printed. Nothing here draws: the
// caller shows the result.
//
// Every result is finite before it reaches X: a key whose result is out of range
// or not a real number changes nothing and says why.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/calc.h"
#include "calc/functions.h"
#include "calc/range.h"
#include "calc/solver.h"
#include "calc/storage.h"

CalcEntry entry;
const char *entry_why[2];

static const char *const range_msg[2] = {"Result out of range", "nothing changed"};
static const char *const long_msg[2] = {"Number too long", "to be typed"};
static const char *const no_real_msg[2] = {"No real result", "nothing changed"};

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
    entry.recall = 0;
    entry.last_x = 0.0;
    sto_entry = {};
}

// Digits of a typed number's mantissa that count: from its first digit other
// than zero on.
static int typed_digits(const char *text, const char *end) {
    int digits = 0, started = 0;
    for (const char *p = text; p < end; p++) {
        if (*p < '0' || *p > '9') continue;
        started |= *p != '0';
        digits += started;
    }
    return digits;
}

// Add a digit, the point or 'e' to a typed number's text: at most one point
// and one exponent, entry_max_digits digits that count, entry_max_exponent
// digits of exponent, and always room for the terminating zero.
TypedAdd typed_add(char *text, size_t size, char ch) {
    size_t len = strlen(text);
    const char *exponent = strchr(text, 'e');
    const char *mantissa = text[0] == '-' ? text + 1 : text;
    if (ch == '.' && (strchr(text, '.') || exponent)) return typed_refused;
    if (ch == 'e') {
        if (exponent || !strpbrk(text, "0123456789")) return typed_refused;
    } else if (ch != '.' && exponent) {
        if (int(strlen(exponent + 1)) - (exponent[1] == '-') >= entry_max_exponent)
            return typed_too_long;
    } else if (ch != '.') {
        if (!strcmp(mantissa, "0")) {
            // A zero before the first digit is not kept: the digit takes its place.
            len--;
        } else if (ch != '0' || typed_digits(text, text + len) > 0) {
            if (typed_digits(text, text + len) >= entry_max_digits) return typed_too_long;
        }
    }
    if (len + 2 > size) return typed_too_long;
    text[len] = ch;
    text[len + 1] = 0;
    return typed_added;
}

// Change the sign of a typed number's text, or of its exponent once 'e' is typed.
void typed_sign(char *text) {
    char *exponent = strchr(text, 'e');
    if (exponent) text = exponent + 1;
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

// The value of a typed text; 0 when it is out of a double's range.
static int typed_value(const char *text, double *value) {
    errno = 0;
    *value = strtod(text, nullptr);
    return errno != ERANGE && std::isfinite(*value);
}

// Add a digit, the point or 'e' to the number being typed, starting one if
// none is; 'e' only goes on with one.
static EntryResult type_char(char ch) {
    if (!entry.typing && ch == 'e') return entry_refused;
    if (!entry.typing) {
        if (entry.lift && settings.calc_mode) stack_lift();
        entry.typing = 1;
        entry.text[0] = 0;
    }
    TypedAdd added = typed_add(entry.text, sizeof entry.text, ch);
    if (added == typed_refused) return entry_refused;
    if (added == typed_too_long) return fail(long_msg);
    double value = 0.0;
    if (!typed_value(entry.text, &value)) {
        entry.text[strlen(entry.text) - 1] = 0;
        return fail(range_msg);
    }
    x_level() = value;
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

// 1 for a key that goes on with a number being typed.
int entry_keeps_number(KeyCode key) {
    return (key >= '0' && key <= '9') || key == '.' || key == 'e' || key == 's' || key == kc_bs ||
           key == kc_ctrl_bs;
}

// End a number being typed; lift stays as typing left it, so the next number
// lifts the stack.
void entry_end_number() {
    if (entry.typing) end_typing();
}

// Change the sign of the number being typed, or of X.
static void change_sign() {
    if (entry.typing) {
        typed_sign(entry.text);
        // A sign changes no magnitude: the value stays in range.
        x_level() = strtod(entry.text, nullptr);
        if (!strcmp(entry.text, "-")) x_level() = -0.0;
        return;
    }
    x_level() = -x_level();
    entry.fin_chain = 0;
}

// Outcomes of combining two numbers.
enum Combined { combined_ok, combined_by_zero, combined_out_of_range, combined_no_real };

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
    case '^':
        // A negative number has no real power but a whole one; zero no negative one.
        if (a < 0.0 && b != std::trunc(b)) {
            *result = 0.0;
            return combined_no_real;
        }
        if (a == 0.0 && b < 0.0) {
            *result = 0.0;
            return combined_by_zero;
        }
        *result = std::pow(a, b);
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

// The error box of a combination that changes nothing, or null.
static const char *const *refusal(Combined c) {
    return c == combined_out_of_range ? range_msg : c == combined_no_real ? no_real_msg : nullptr;
}

// RPN: combine Y and X; the result goes to X and the stack drops. A power of
// zero to a negative number is a division by zero and changes nothing.
static EntryResult operate(char op) {
    tape_line(x_level(), entry_decimals(), op_mark(op));
    end_typing();
    double result = 0.0;
    Combined c = combine(calc_stack.level[1], x_level(), op, &result);
    if (refusal(c)) return fail(refusal(c));
    if (c == combined_by_zero && op == '^') return fail(division_msg);
    entry.last_x = x_level();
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
        if (refusal(c) || (c == combined_by_zero && entry.pending == '^')) {
            entry.operand = fresh;
            return fail(refusal(c) ? refusal(c) : division_msg);
        }
        entry.last_x = x_level();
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
    if (refusal(c)) return fail(refusal(c));
    if (c == combined_by_zero && entry.pending == '^') return fail(division_msg);
    if (fresh) entry.last_x = x_level();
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
    entry.recall = 0;
    sto_entry = {};
}

// A key's result put in X in place of X (the one-number keys, the percentage):
// the X before is the last X, and the next number lifts the stack.
static EntryResult replace_x(double value, const char *mark) {
    tape_line(x_level(), entry_decimals(), mark);
    entry.last_x = x_level();
    x_level() = value;
    entry.lift = 1;
    entry.operand = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    tape_line(value, entry_decimals(), "***");
    return entry_done;
}

// Square root (q) or reciprocal (\) of X; refused when there is no real one.
static EntryResult one_number(KeyCode key) {
    end_typing();
    double x = x_level();
    if (key == 'q') {
        if (x < 0.0) return fail(no_real_msg);
        return replace_x(std::sqrt(x), "SQRT");
    }
    // The reciprocal of zero: the division's box, and X stays the zero it is.
    if (x == 0.0) return fail(division_msg);
    double value = 1.0 / x;
    if (!std::isfinite(value)) return fail(range_msg);
    return replace_x(value, "1/X");
}

// The percentage key. RPN: Y * X / 100 into X, Y kept. 10 KEY: after + or -,
// that share of the running result becomes the operand (200 + 15 % adds 30);
// otherwise X / 100 does (200 * 15 % multiplies by 0.15).
static EntryResult percent() {
    end_typing();
    double base = 1.0;
    if (settings.calc_mode)
        base = calc_stack.level[1];
    else if (entry.pending == '+' || entry.pending == '-')
        base = entry.acc;
    double value = base * x_level() / 100.0;
    if (!std::isfinite(value)) return fail(range_msg);
    return replace_x(value, "%");
}

// Swap X and Y (w), or turn the stack's ten levels down one, X to the top (v).
static EntryResult stack_move(KeyCode key) {
    end_typing();
    double *level = calc_stack.level;
    if (key == 'w') {
        double x = level[0];
        level[0] = level[1];
        level[1] = x;
    } else {
        double x = level[0];
        memmove(level, level + 1, sizeof(double) * 9);
        level[9] = x;
    }
    entry.lift = 1;
    entry.operand = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    return entry_done;
}

// Recall a value (a register, the last X) into X as a typed number comes in:
// lifting the stack unless Enter or a clear has just made room. Never computes.
static EntryResult recall_value(double value) {
    end_typing();
    push_value(value);
    entry.fin_chain = 0;
    entry.more_yields = 0;
    return entry_done;
}

// The key after "R": a register key F1 to F8 recalls that register, a digit
// the storage register, any other key only cancels.
static EntryResult recall_key(KeyCode key) {
    entry.recall = 0;
    if (key >= '0' && key <= '9') return sto_recall(int(key - '0'));
    if (key > kc_f1 || key < kc_f8) return entry_done;
    return recall_value(*entry_register(kc_f1 - key));
}

// Act on a character key of the calculator.
EntryResult entry_key(KeyCode key) {
    if (entry.recall) return recall_key(key);
    if (sto_entry.waiting) return sto_key(key);
    if ((key >= '0' && key <= '9') || key == '.' || key == 'e') return type_char(char(key));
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
    case '^':
        return settings.calc_mode ? operate(char(key)) : ten_key_operate(char(key));
    case '%':
        return percent();
    case 'q':
    case '\\':
        return one_number(key);
    case 'w':
    case 'v':
        return stack_move(key);
    case 'l':
        return recall_value(entry.last_x);
    case 'R':
        end_typing();
        entry.recall = 1;
        return entry_done;
    case 'S':
        sto_begin();
        return entry_done;
    case 'D':
    case 'P':
    case 'L':
    case 'E':
        return fn_key(key);
    case 'B':
        return range_key();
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
    case kc_bs:
    case kc_ctrl_bs:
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
        SolveAnswer a = solve_tvm(solve_inputs(regs, settings, factors, cash_flows), reg);
        if (!a.ok) return fail(a.why);
        more = a.more;
        *target = a.value;
        push_value(a.value);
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
    SolveAnswer a = solve_irr(cash_flows.cf, cash_flows.cf_last);
    if (!a.ok) return fail(a.why);
    double rate = a.value;
    int more = a.more;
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
    int typed = point ? int(strcspn(point + 1, "e")) : 0;
    if (typed > decimals) decimals = typed;
    return decimals;
}

// The display line's text for X; a number typed with an exponent as it is typed.
void entry_display(char *out, size_t size) {
    if (entry.typing && strchr(entry.text, 'e'))
        snprintf(out, size, " %16s", entry.text);
    else
        snprintf(out, size, " %16.*f", entry_decimals(), x_level());
}
