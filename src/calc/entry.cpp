// Number entry and the operand stack of the calculator, and the financial keys.
// In RPN mode digits build a number in X, Enter lifts the stack, the four
// operations take Y and X; in 10 KEY mode the operation follows each number, as
// on an adding machine, and Enter gives the total. A register key stores X, or
// computes the register when it follows another register key. With the tape on,
// every number, operation and result is also printed. Nothing here draws: the
// caller shows the result.
//
// Every result is finite before it reaches X: a key whose result is out of range,
// not a real number or a division by zero changes nothing (the stack, last X, a
// waiting 10 KEY operation, the tape) and says why.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/calc.h"
#include "calc/functions.h"
#include "calc/range.h"
#include "calc/check.h"
#include "calc/numtext.h"
#include "calc/solver.h"
#include "calc/storage.h"

CalcEntry entry;
const char *entry_why[2];

static const char *const range_msg[2] = {"Result out of range", "nothing was changed"};
static const char *const no_real_msg[2] = {"No real result", "nothing was changed"};
static const char *const by_zero_msg[2] = {"Division by Zero", "nothing was changed"};
static const char *const zero_power_msg[2] = {"0 to a negative power", "nothing was changed"};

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
    entry.typed_x = 0;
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

// Grow a typed number's text by one character, within its size and the limits.
TypedAdd typed_add(char *text, size_t size, char ch) {
    calc_check(size >= 4 && strlen(text) < size);
    int len = int(strlen(text));
    char *exponent = strchr(text, 'e');
    if (ch == '-') {
        // The signs' room is always kept: the sign changes even in a full text.
        char *part = exponent ? exponent + 1 : text;
        size_t part_len = strlen(part);
        if (part[0] == '-') {
            memmove(part, part + 1, part_len);
        } else {
            if (len + 2 > int(size)) return typed_refused;
            memmove(part + 1, part, part_len + 1);
            part[0] = '-';
        }
        return typed_added;
    }
    // Characters other than the signs: at most size - 3, room for two signs and the end.
    int others = len - (text[0] == '-') - (exponent && exponent[1] == '-');
    int room = int(size) - 3 - others;
    char *mantissa = text[0] == '-' ? text + 1 : text;
    if (ch == 'e') {
        if (exponent) return typed_refused;
        if (!strpbrk(text, "0123456789")) {
            // No digit yet: the number 1 x 10^n begins.
            if (int(size) - 3 - 2 < 0) return typed_refused;
            strcpy(mantissa, "1e");
            return typed_added;
        }
    } else if (ch == '.') {
        if (strchr(text, '.') || exponent) return typed_refused;
    } else if (ch < '0' || ch > '9') {
        return typed_refused;
    } else if (exponent) {
        if (int(strlen(exponent + 1)) - (exponent[1] == '-') >= entry_max_exponent)
            return typed_refused;
    } else if (!strcmp(mantissa, "0")) {
        // A zero before the first digit is not kept: the digit takes its place.
        mantissa[0] = ch;
        return typed_added;
    } else if (ch != '0' || typed_digits(text, text + len) > 0) {
        if (typed_digits(text, text + len) >= entry_max_digits) return typed_refused;
    }
    if (room < 1) return typed_refused;
    text[len] = ch;
    text[len + 1] = 0;
    return typed_added;
}

// The value of a typed text: what it reads as, 0 before any digit.
int typed_value(const char *text, double *value) {
    double v = 0.0;
    NumtextRead got = numtext_read(text, text + strlen(text), &v);
    if (got.status == numtext_out_of_range) return 0;
    if (got.status == numtext_invalid) v = text[0] == '-' ? -0.0 : 0.0;
    if (!std::isfinite(v)) return 0;
    *value = v;
    return 1;
}

// Put a new value in X, lifting the stack first when a new number is due.
static void push_value(double value) {
    if (entry.lift && settings.calc_mode) stack_lift();
    x_level() = value;
    entry.lift = 1;
    entry.operand = 1;
}

// Note the stack as typing left it: while it stays so, X holds the typed number.
static void typed_note() {
    entry.typed_x = 1;
    entry.typed_stack = calc_stack;
    entry.typed_decimals = entry_decimals();
}

// 1 while X holds the number typed last, the stack as its typing left it.
static int typed_in_x() {
    return entry.typed_x && !memcmp(&calc_stack, &entry.typed_stack, sizeof calc_stack);
}

// Decimals the tape prints a number in X with: as typed, when it was typed and
// more were typed than the display shows, even after the typing has ended.
static int operand_decimals() {
    if (entry.typing || !typed_in_x()) return entry_decimals();
    int shown = entry_decimals();
    return entry.typed_decimals > shown ? entry.typed_decimals : shown;
}

// Add a digit, the point or 'e' to the number being typed, starting one if
// none is; 'e' alone starts 1 x 10^n.
static EntryResult type_char(char ch) {
    if (!entry.typing) {
        entry.before = {calc_stack, entry.lift, entry.fin_chain, entry.more_yields, entry.operand};
        if (entry.lift && settings.calc_mode) stack_lift();
        entry.typing = 1;
        entry.text[0] = 0;
    }
    if (typed_add(entry.text, sizeof entry.text, ch) != typed_added) {
        if (!entry.text[0]) {
            // Nothing typed after all: the calculator as before the key.
            entry.typing = 0;
            calc_stack = entry.before.stack;
        }
        return entry_refused;
    }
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
    typed_note();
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
        typed_note();
        return entry_done;
    }
    // A shorter text stays within the range the longer one was in.
    typed_value(entry.text, &x_level());
    typed_note();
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

// Drop the number a key has taken from X: a number still there as it was typed
// leaves everything as before it was begun; any other X drops as after an
// operation, the chain of F1 to F5 going on.
void entry_drop_taken() {
    end_typing();
    if (!entry.fin_chain && typed_in_x()) {
        calc_stack = entry.before.stack;
        entry.lift = entry.before.lift;
        entry.fin_chain = entry.before.fin_chain;
        entry.more_yields = entry.before.more_yields;
        entry.operand = entry.before.operand;
    } else {
        for (int k = 0; k <= 8; k++) calc_stack.level[k] = calc_stack.level[k + 1];
        entry.lift = 1;
        entry.more_yields = 0;
    }
    entry.typed_x = 0;
}

// Change the sign of the number being typed, or of X.
static EntryResult change_sign() {
    if (entry.typing) {
        typed_add(entry.text, sizeof entry.text, '-');
        // The exponent's sign may leave the range (9e-320 to 9e320): taken back.
        if (!typed_value(entry.text, &x_level())) {
            typed_add(entry.text, sizeof entry.text, '-');
            return fail(range_msg);
        }
        typed_note();
        return entry_done;
    }
    x_level() = -x_level();
    entry.fin_chain = 0;
    return entry_done;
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

// The error box of a combination that is refused, or null when it is not.
static const char *const *refusal(Combined c, char op) {
    switch (c) {
    case combined_out_of_range:
        return range_msg;
    case combined_no_real:
        return no_real_msg;
    case combined_by_zero:
        return op == '^' ? zero_power_msg : by_zero_msg;
    default:
        return nullptr;
    }
}

// RPN: combine Y and X; the result goes to X and the stack drops. Refused, it
// changes nothing.
static EntryResult operate(char op) {
    int typed_decimals = operand_decimals();
    end_typing();
    double result = 0.0;
    Combined c = combine(calc_stack.level[1], x_level(), op, &result);
    if (refusal(c, op)) return fail(refusal(c, op));
    tape_line(x_level(), typed_decimals, op_mark(op));
    entry.last_x = x_level();
    x_level() = result;
    stack_drop();
    entry.lift = 1;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    tape_line(result, entry_decimals(), "***");
    return entry_done;
}

// 10 KEY: an operation ends the number and applies the one before it; pressed
// again with no number between, it replaces that one. Refused, it changes
// nothing: the operation before still waits for a number in place of X.
static EntryResult ten_key_operate(char op) {
    int fresh = entry.operand;
    int typed_decimals = operand_decimals();
    end_typing();
    double result = x_level();
    if (fresh && entry.pending) {
        Combined c = combine(entry.acc, x_level(), entry.pending, &result);
        if (refusal(c, entry.pending)) return fail(refusal(c, entry.pending));
    }
    if (fresh) tape_line(x_level(), typed_decimals, op_mark(op));
    entry.operand = 0;
    entry.lift = 0;
    entry.fin_chain = 0;
    entry.more_yields = 0;
    if (!fresh && entry.pending) {
        entry.pending = op;
        return entry_done;
    }
    if (entry.pending) {
        entry.last_x = x_level();
        x_level() = result;
    }
    entry.acc = x_level();
    entry.pending = op;
    return entry_done;
}

// 10 KEY: Enter (or "=") applies the waiting operation and shows the total; with
// none waiting it repeats nothing. Refused, it changes nothing.
static EntryResult ten_key_total() {
    int fresh = entry.operand;
    int typed_decimals = operand_decimals();
    end_typing();
    if (!entry.pending) {
        entry.lift = 0;
        return entry_done;
    }
    double result = entry.acc;
    if (fresh) {
        Combined c = combine(entry.acc, x_level(), entry.pending, &result);
        if (refusal(c, entry.pending)) return fail(refusal(c, entry.pending));
        tape_line(x_level(), typed_decimals, "=");
        entry.last_x = x_level();
    }
    x_level() = result;
    entry.pending = 0;
    entry.acc = 0.0;
    entry.operand = 0;
    entry.lift = 0;
    entry.fin_chain = 0;
    tape_line(result, entry_decimals(), "***");
    return entry_done;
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
    tape_line(x_level(), operand_decimals(), mark);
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
    if (x == 0.0) return fail(by_zero_msg);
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
        tape_line(x_level(), operand_decimals(), "ENTER");
        end_typing();
        stack_lift();
        entry.lift = 0;
        entry.fin_chain = 0;
        return entry_done;
    case '=':
        return settings.calc_mode ? entry_refused : ten_key_total();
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
        return change_sign();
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
        // A new problem: its registers and its list of cash flows start empty;
        // the payment factors stay.
        end_typing();
        clear_fin_registers();
        cash_flows = {};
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
    tape_line(*target, operand_decimals(), reg_names[reg]);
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

// The display line's text for X; a number typed with an exponent, or with more
// decimals than the line holds, as it is typed, its end when it is longer.
void entry_display(char *out, size_t size) {
    if (size < 2) {
        if (size) out[0] = 0;
        return;
    }
    int room = int(size) - 1 < entry_display_cols ? int(size) - 1 : entry_display_cols;
    char fixed[numtext_room + 128];
    int as_typed = entry.typing && (strchr(entry.text, 'e') ||
                                    numtext_printf(fixed, sizeof fixed, "%.*f", entry_decimals(),
                                                   x_level()) > room - 1);
    if (as_typed) {
        size_t len = strlen(entry.text);
        size_t keep = size_t(room - 1);
        snprintf(out, size, " %16s", len > keep ? entry.text + len - keep : entry.text);
        return;
    }
    out[0] = ' ';
    numtext_shown(out + 1, size - 1, x_level(), entry_decimals(), 16, room - 1);
}
